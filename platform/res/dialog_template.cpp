/*
 * Turns the bytes of a dialog resource into a DialogTemplate by reading the fields strictly in
 * stored order, the frame first and then the controls. LoadDialogTemplate finds the entry and
 * passes its bytes to ParseDialogTemplate, which itself sets no last error.
 */
#include "res/dialog_template.h"

#include "bytes/byte_io.h"
#include "ce/errors.h"
#include "ce/resources.h"
#include "res/resource_table.h"

namespace ce::res {

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const unsigned char> bytes) {
    byte_io::ByteReader reader(bytes);
    DialogTemplate dialog{};
    dialog.style = reader.U32();
    dialog.exStyle = reader.U32();
    dialog.x = reader.I16();
    dialog.y = reader.I16();
    dialog.cx = reader.I16();
    dialog.cy = reader.I16();
    dialog.fontPointSize = reader.U16();
    dialog.fontWeight = reader.U16();
    dialog.fontFace = reader.Text();
    dialog.caption = reader.Text();
    const std::size_t count = reader.U16();
    // The count comes from the data and can reach 65535, so the loop also stops once a read has
    // failed. A half-read control may have been pushed by then, but the test below drops the whole
    // dialog.
    for (std::size_t i = 0; i < count && reader.Ok(); ++i) {
        DialogControl control{};
        control.style = reader.U32();
        control.exStyle = reader.U32();
        control.x = reader.I16();
        control.y = reader.I16();
        control.cx = reader.I16();
        control.cy = reader.I16();
        control.id = reader.U16();
        control.className = reader.Text();
        control.text = reader.Text();
        dialog.controls.push_back(std::move(control));
    }
    if (!reader.Ok() || !reader.AtEnd()) {
        return std::nullopt;
    }
    return dialog;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCWSTR name) {
    const ResourceEntry* entry = FindEntry(instance, name, RT_DIALOG);
    if (!entry) {
        return std::nullopt;
    }
    auto dialog = ParseDialogTemplate(EntryBytes(*entry));
    if (!dialog) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    }
    return dialog;
}

}  // namespace ce::res
