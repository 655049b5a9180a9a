// A text file that asks which platform it is built for, where it should ask the library what it
// has: the layer check must refuse it.
#ifdef __EMSCRIPTEN__
#endif
