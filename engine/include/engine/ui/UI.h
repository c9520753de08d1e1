// Everything of the screen UI in one include: rectangles, canvases, graphics, layout, the event
// system and the controls.
#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIEvent.h"
