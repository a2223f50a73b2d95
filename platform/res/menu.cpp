/*
 * Keeps all menus in one handle table and carries out the menu calls on them, from building and
 * searching to changing states and freeing. A popup is held as a handle in its parent's item, so
 * nested menus form a tree that Destroy and FindItem follow downwards. The calls that change or
 * remove an item first let FindItem turn a position or command id into a menu and an index. Both
 * ways of adding an item by hand end in InsertAt.
 */
#include "res/menu.h"

#include <algorithm>
#include <memory>

#include "bytes/byte_io.h"
#include "ce/errors.h"
#include "core/handle_table.h"
#include "res/formats.h"
#include "res/resource_table.h"

namespace ce::res {
namespace {

using MenuTable = core::HandleTable<Menu, core::HandleKind::Menu>;

MenuTable& Menus() {
    static MenuTable table;
    return table;
}

HMENU NewMenu(bool isPopup) {
    auto menu = std::make_unique<Menu>();
    menu->isPopup = isPopup;
    return core::ToHandle<HMENU>(Menus().Insert(std::move(menu)));
}

void Destroy(HMENU handle) {
    // The menu leaves the table before its popups are freed, so a handle met again further down
    // finds nothing and the recursion ends.
    std::unique_ptr<Menu> menu = Menus().Erase(handle);
    if (!menu) {
        return;
    }
    for (const MenuItem& item : menu->items) {
        if (item.flags & MF_POPUP) {
            Destroy(item.popup);
        }
    }
}

// A null `menu` means that no item was found, and callers test that field before using the index.
struct ItemRef {
    HMENU handle = nullptr;  // the menu that holds the item
    Menu* menu = nullptr;
    std::size_t index = 0;
};

// By position in `handle`, or by command id in it and, depth first, in its popups.
ItemRef FindItem(HMENU handle, UINT item, UINT flags, int depth = 0) {
    Menu* menu = FindMenu(handle);
    // The menu passed in is depth 0, so popups are searched down to depth 8. The limit also ends
    // the search if popups lead back to a menu already visited.
    if (!menu || depth > format::kMaxMenuDepth) {
        return {};
    }
    // A position counts in this menu alone and popups are not entered. With three items, 0 to 2
    // are valid and 3 finds nothing.
    if (flags & MF_BYPOSITION) {
        return item < menu->items.size() ? ItemRef{handle, menu, item} : ItemRef{};
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& candidate = menu->items[i];
        // A popup's item is not matched by id itself; the search goes on inside it before looking
        // at later items. If an id occurs twice, the first in that order wins.
        if (candidate.flags & MF_POPUP) {
            if (ItemRef found = FindItem(candidate.popup, item, flags, depth + 1); found.menu) {
                return found;
            }
        } else if (!(candidate.flags & MF_SEPARATOR) && candidate.id == item) {
            return {handle, menu, i};
        }
    }
    return {};
}

// Reads one item list into `menu`; false when the bytes are damaged.
bool ReadItems(byte_io::ByteReader& reader, HMENU menu, int depth) {
    // Bounds the recursion that nested data can cause: a list at depth 8 is still read, but a
    // popup inside it makes the whole resource fail.
    if (depth > format::kMaxMenuDepth) {
        return false;
    }
    const std::size_t count = reader.U16();
    for (std::size_t i = 0; i < count && reader.Ok(); ++i) {
        MenuItem item;
        item.flags = reader.U16();
        item.id = reader.U16();
        item.text = reader.Text();
        if (item.flags & MF_POPUP) {
            // The stored id is read to stay in step with the layout, then dropped, because popups
            // carry id 0 in memory.
            item.id = 0;
            // NewMenu inserts into the same table that holds `menu`, so the parent is looked up by
            // handle again afterwards instead of being kept as a pointer. The item is copied into
            // the list because its popup handle is still needed for the recursion.
            item.popup = NewMenu(true);
            // Attach first, so a failure below still frees the popup with its parent.
            FindMenu(menu)->items.push_back(item);
            if (!ReadItems(reader, item.popup, depth + 1)) {
                return false;
            }
        } else {
            FindMenu(menu)->items.push_back(std::move(item));
        }
    }
    // The loop can also end on a failed read, so reaching this line does not prove that the list
    // was complete.
    return reader.Ok();
}

// The item's text as given, or empty for a separator or a null text.
std::u16string TextOf(UINT flags, LPCWSTR text) {
    if ((flags & MF_SEPARATOR) || text == nullptr) {
        return {};
    }
    return text;
}

// Everything is checked before the list is touched, so a refused call leaves the menu as it was.
BOOL InsertAt(HMENU handle, std::size_t position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    Menu* menu = FindMenu(handle);
    if (!menu) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem item;
    // Only flags that describe the item are stored; those that say how to find a position are
    // dropped.
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
    item.text = TextOf(flags, text);
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
        if (!FindMenu(item.popup) || item.popup == handle) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = static_cast<UINT>(idOrPopup);
    }
    // Clamping keeps the iterator within the list: with three items, position 0xFFFFFFFF becomes
    // 3, which appends.
    position = std::min(position, menu->items.size());
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(position),
                       std::move(item));
    return TRUE;
}

}  // namespace

// The table owns the menu, so the pointer must not be used after the menu is destroyed.
Menu* FindMenu(HMENU menu) {
    return Menus().Find(menu);
}

}  // namespace ce::res

using namespace ce::res;

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    const ResourceEntry* entry = FindEntry(instance, name, RT_MENU);
    if (!entry) {
        return nullptr;
    }
    HMENU menu = NewMenu(false);
    byte_io::ByteReader reader(EntryBytes(*entry));
    // Bytes left after the top list count as damage too. Destroying the top menu also frees the
    // popups read so far, since each was attached before its own items were read.
    if (!ReadItems(reader, menu, 0) || !reader.AtEnd()) {
        Destroy(menu);
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return menu;
}

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

// Destroy passes over an unknown handle silently, so the error has to be raised here.
BOOL DestroyMenu(HMENU menu) {
    if (!FindMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    Destroy(menu);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    const Menu* found = FindMenu(menu);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (!found || position < 0 || static_cast<std::size_t>(position) >= found->items.size()) {
        return nullptr;
    }
    const MenuItem& item = found->items[static_cast<std::size_t>(position)];
    return (item.flags & MF_POPUP) ? item.popup : nullptr;
}

int GetMenuItemCount(HMENU menu) {
    const Menu* found = FindMenu(menu);
    if (!found) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(found->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    const Menu* found = FindMenu(menu);
    if (!found || position < 0 || static_cast<std::size_t>(position) >= found->items.size()) {
        return 0xFFFFFFFF;
    }
    const MenuItem& item = found->items[static_cast<std::size_t>(position)];
    // A popup gives the same answer as a bad position, while a separator gives its id of 0.
    return (item.flags & MF_POPUP) ? 0xFFFFFFFF : item.id;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    const ItemRef ref = FindItem(menu, item, flags);
    if (!ref.menu) {
        return 0xFFFFFFFF;
    }
    // The reference reaches into the live menu, so assigning to it changes the item. Checking an
    // unchecked item returns 0, and doing it again returns MF_CHECKED.
    UINT& state = ref.menu->items[ref.index].flags;
    const DWORD previous = state & MF_CHECKED;
    state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    const ItemRef ref = FindItem(menu, item, flags);
    if (!ref.menu) {
        // FALSE would be read as an item that was enabled before, so a missing item needs a value
        // of its own.
        return -1;
    }
    UINT& state = ref.menu->items[ref.index].flags;
    const BOOL previous = static_cast<BOOL>(state & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so flags with neither of them enable the item whatever its
    // state was.
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    const Menu* found = FindMenu(menu);
    // For an unknown handle the position does not matter: InsertAt looks the menu up again and
    // reports the error.
    return InsertAt(menu, found ? found->items.size() : 0, flags, idOrPopup, text);
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    if (flags & MF_BYPOSITION) {
        // A position past the end (0xFFFFFFFF included) appends.
        return InsertAt(menu, position, flags & ~MF_BYPOSITION, idOrPopup, text);
    }
    // An unknown menu handle also ends here, as a command that was not found.
    const ItemRef ref = FindItem(menu, position, MF_BYCOMMAND);
    if (!ref.menu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Inserts before the item with that command, in whichever menu holds it.
    return InsertAt(ref.handle, ref.index, flags, idOrPopup, text);
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
    const ItemRef ref = FindItem(menu, item, flags);
    if (!ref.menu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the item goes. If it held a popup, that menu stays in the table under its handle, and
    // the caller has to attach it again or destroy it.
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    const ItemRef ref = FindItem(menu, item, flags);
    if (!ref.menu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The popup handle is copied out first, because erasing the item destroys the place it is
    // stored in. Once the item is gone, the popup can be freed without leaving a reference to it
    // in this menu.
    const HMENU popup =
        (ref.menu->items[ref.index].flags & MF_POPUP) ? ref.menu->items[ref.index].popup : nullptr;
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index));
    if (popup) {
        Destroy(popup);
    }
    return TRUE;
}
