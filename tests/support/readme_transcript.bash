# The piped run that README.md shows, sourced by the scripts that hold a program to it.
#   readme_transcript README   prints the lines after the command of the run, up to the end of
#                              its code block; nothing when README has no such run.
readme_command_line="\$ printf '0.05\\n10\\n' | quiquadrado"

readme_transcript() {
  # (awk -v would turn the \n of the command into newlines; the environment keeps them.)
  COMMAND_LINE=$readme_command_line awk '
    $0 == ENVIRON["COMMAND_LINE"] { inside = 1; next }
    inside && /^```/ { exit }
    inside { print }' "$1"
}
