// Everything of the screen UI in one include: rectangles, canvases, graphics, layout, the event
// system and the controls.
#pragma once

#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/Layout.h"
#include "engine/RectTransform.h"
#include "engine/Selectable.h"
#include "engine/UIEvent.h"
