#pragma once

// The six answer forms of the form-based editor, one per answer layout; input, range and
// belong share the input form.
#include "authoring/ui/TcAnswerRowsFrame.h"  // single choice, multiple choice, ordering
#include "authoring/ui/TcEditFrame.h"
#include "authoring/ui/TcFrameEditFact.h"
#include "authoring/ui/TcFrameEditInput.h"
#include "authoring/ui/TcFrameEditMatch.h"
