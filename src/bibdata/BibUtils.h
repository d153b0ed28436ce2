#pragma once
// Umbrella header of the bibliography data layer.
#include "bibdata/BibData.h"
#include "bibdata/BibField.h"
#include "bibdata/BibItem.h"
#include "bibdata/BibTypes.h"
#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"
