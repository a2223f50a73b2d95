// Dialog templates: the bytes are parsed, and a template that parses becomes a dialog on the
// headless device with its controls, painted, given keys and taps, and closed.
// The input is the template itself, carried in the program's resources as a dialog is.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "ce/dialog.h"
#include "ce/resources.h"
#include "ce/window.h"
#include "device/headless.h"
#include "res/dialog_template.h"
#include "res/formats.h"
#include "res/resource_table.h"
#include "support/device.h"

namespace {

// The one dialog resource; each input becomes its bytes.
ce::res::ResourceEntry g_entry{ce::res::format::kTypeDialog, nullptr, 1, nullptr, nullptr, 0};
const ce::res::ResourceTable g_table{&g_entry, 1};
// The window that owns the dialog, or holds it when it is a child dialog (a page).
HWND g_owner = nullptr;
constexpr WORD kKeys[] = {VK_TAB, VK_DOWN, VK_RIGHT, VK_SPACE, VK_RETURN, VK_ESCAPE};

// The device keeps every font it was asked for; fonts as the program's templates name them keep
// a long run from filling the memory with fonts of made-up names and sizes.
bool CommonFont(const ce::res::DialogTemplate& t) {
    const bool face = t.fontFace.empty() || t.fontFace == u"Tahoma" || t.fontFace == u"Courier";
    const bool weight = t.fontWeight == 0 || t.fontWeight == 400 || t.fontWeight == 700;
    return face && weight && t.fontPointSize <= 24;
}

INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ce::res::RegisterResourceTable(g_table);
    fuzz::StartDevice();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"FuzzDialogOwner";
    RegisterClassW(&windowClass);
    g_owner = CreateWindowExW(0, u"FuzzDialogOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                              nullptr, nullptr, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<ce::res::DialogTemplate> parsed =
        ce::res::ParseDialogTemplate({data, size});
    if (!parsed || !CommonFont(*parsed)) {
        return 0;
    }
    // A copy of its own, aligned as resources are, so that the dialog code sees exactly it.
    std::vector<std::uint32_t> copy((size + 3) / 4);
    std::memcpy(copy.data(), data, size);
    g_entry.data = copy.data();
    g_entry.size = size;
    const auto* dialogTemplate = reinterpret_cast<LPCDLGTEMPLATEW>(copy.data());
    const HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate,
                                                   g_owner, DialogProc, 0);
    if (dialog) {
        ShowWindow(dialog, SW_SHOW);
        fuzz::Settle();
        for (std::size_t i = 0; i < size % 16; ++i) {
            const WORD key = kKeys[data[i] % std::size(kKeys)];
            MSG message{dialog, WM_KEYDOWN, key, 0, 0, {0, 0}};
            IsDialogMessageW(dialog, &message);
            ce::headless::Tap(data[i] % 240, data[size - 1 - i] % 320);
            fuzz::Settle();
        }
        DestroyWindow(dialog);
    }
    g_entry.data = nullptr;
    g_entry.size = 0;
    fuzz::Settle();
    return 0;
}
