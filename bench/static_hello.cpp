// The floor of a C++ process: a statically linked hello-world that writes one line with std::cout.
// tools/startup-bench builds it from this source and times the commands against it.
#include <iostream>

int main() { std::cout << "hello, world\n"; }
