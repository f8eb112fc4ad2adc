/* The Ogg Vorbis decoder, compiled once here; every other file includes it header-only. */
#include <stb/stb_vorbis.h>
