#pragma once
// The kind of an input the toolkit received, named as the SDL layer names it. The two layers do
// not know each other, so each has its own list; this is the one place that pairs them, kind by
// kind (a kind added to the toolkit's list and not here stops the build, never a silent shift).
#include "binding/sdl_input.h"
#include "toolkit/native_input.h"

sdl::TInputKind SdlInputKind(tk::TNativeInputKind kind);
