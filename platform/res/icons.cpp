// LoadIconW and the icon images of LoadImageW; DestroyIcon.
#include <map>
#include <memory>

#include "ce/errors.h"
#include "core/handle_table.h"
#include "device/device.h"
#include "res/icon.h"
#include "res/image_resource.h"
#include "res/resource_table.h"

namespace ce::res {
namespace {

using IconTable = core::HandleTable<Icon, core::HandleKind::Icon>;

// The table is built at the first call, so it is ready even when another static object needs it
// during start-up.
IconTable& Icons() {
    static IconTable table;
    return table;
}

// Icons loaded from resources are shared by every load of the same image, as on the device.
std::map<const ResourceEntry*, std::uintptr_t>& Loaded() {
    // The key is the image's entry, not the group's, so different groups or sizes that lead to one
    // image share its handle.
    static std::map<const ResourceEntry*, std::uintptr_t> loaded;
    return loaded;
}

// The standard icon size grows with the screen's density: 32 pixels at 96 dpi.
int StandardIconSize() {
    const int dpi = device::CurrentProfile().dpi;
    // Adding 48, half the divisor, rounds to the nearest pixel: 131 dpi gives (4192 + 48) / 96 =
    // 44.
    return dpi > 0 ? (32 * dpi + 48) / 96 : 32;
}

}  // namespace

const Icon* FindIcon(HICON icon) {
    return Icons().Find(icon);
}

HICON LoadIconImage(HINSTANCE instance, LPCWSTR name, int cx, int cy) {
    const ResourceEntry* groupEntry = FindEntry(instance, name, RT_GROUP_ICON);
    if (!groupEntry) {
        return nullptr;
    }
    const auto group = ParseIconGroup(EntryBytes(*groupEntry));
    if (!group) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // One side of zero or less is enough to replace both.
    if (cx <= 0 || cy <= 0) {
        cx = cy = StandardIconSize();
    }
    const IconGroupImage& chosen = ChooseIconImage(*group, cx, cy);
    const ResourceEntry* imageEntry = FindEntry(instance, MAKEINTRESOURCEW(chosen.iconId), RT_ICON);
    if (!imageEntry) {
        return nullptr;
    }
    // A remembered handle counts only while the table still knows it; after DestroyIcon the image
    // is decoded again and the map entry overwritten below.
    if (auto it = Loaded().find(imageEntry); it != Loaded().end() && Icons().Find(it->second)) {
        return core::ToHandle<HICON>(it->second);
    }
    const auto image = ParseImage(EntryBytes(*imageEntry));
    if (!image) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto icon = std::make_unique<Icon>();
    icon->width = image->width;
    icon->height = image->height;
    icon->pixels.reserve(image->pixels.size());
    icon->mask.reserve(image->pixels.size());
    for (std::uint32_t argb : image->pixels) {
        icon->pixels.push_back(argb & 0x00FFFFFF);
        // Alpha becomes a yes or no, split at 0x80: 0xFF102030 is stored as colour 0x102030 with
        // mask 1, while alpha 0x7F gives mask 0.
        icon->mask.push_back((argb >> 24) >= 0x80 ? 1 : 0);
    }
    const std::uintptr_t handle = Icons().Insert(std::move(icon));
    Loaded()[imageEntry] = handle;
    return core::ToHandle<HICON>(handle);
}

}  // namespace ce::res

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    return ce::res::LoadIconImage(instance, name, 0, 0);
}

// The map of loaded icons keeps its entry for this handle, and LoadIconImage notices on the next
// load that it is dead.
BOOL DestroyIcon(HICON icon) {
    if (!ce::res::Icons().Erase(icon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
