// The device's whole programming interface, for the program above the device layer.
#pragma once

#include "ce/color_dialog.h"
#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/errors.h"
#include "ce/files.h"
#include "ce/font.h"
#include "ce/gdi.h"
#include "ce/html.h"
#include "ce/registry.h"
#include "ce/resources.h"
#include "ce/shell.h"
#include "ce/types.h"
#include "ce/window.h"
