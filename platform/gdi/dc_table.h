// The table of device contexts and the bookkeeping of what they have selected.
#pragma once

#include <memory>

#include "core/handle_table.h"
#include "gdi/dc.h"

namespace ce::gdi {

using DcTable = core::HandleTable<DeviceContext, core::HandleKind::DeviceContext>;
DcTable& DeviceContexts();

// A new DC drawing on `surface` with the stock brush and pen selected.
HDC InsertDC(std::unique_ptr<DeviceContext> dc);
// Lets go of everything the DC has selected and removes it.
void EraseDC(HDC handle);

// Counts a selection of the object; the release deletes an object whose deletion was pending.
void Retain(HGDIOBJ object);
void Release(HGDIOBJ object);

}  // namespace ce::gdi
