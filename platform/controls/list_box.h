// The list box: rows of text with item data, one selected row, scrolling with its own bar.
// The combo box's drop-down list is a list box too, in a pop-up window (PopupList).
#pragma once

#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/scroll_bar.h"

namespace ce::controls {

class ListBox : public Control {
  public:
    using Control::Control;
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    struct Item {
        std::u16string text;
        LPARAM data = 0;
    };

    int RowHeight() const;
    int VisibleRows() const;  // whole rows that fit

  protected:
    void Paint(HDC dc, const RECT& client) override;

    // A selection made by the user: stylus or keys.
    virtual void UserSelected(bool changed);
    // The stylus went up after a press inside the items.
    virtual void Released() {}
    virtual bool WantsBar() const;

    int RowAt(POINT p) const;  // -1 outside the rows
    bool BarShown() const;
    RECT ItemArea() const;
    void SetSelection(int index, bool user);
    void SetTop(int top);
    void EnsureVisible(int index);
    bool HandleKey(WORD key);
    // Selects the next item after the selection whose text starts with `c`, any case.
    void TypeAhead(char16_t c);
    // Handles a press on the bar; false when `p` is not on it.
    bool PressBar(POINT p);

    std::vector<Item> items_;
    int selected_ = -1;
    int top_ = 0;
    bool tracking_ = false;  // the stylus is down on the rows
    bool draggingThumb_ = false;
    int thumbGrab_ = 0;  // stylus y minus the thumb's top while dragging it
    ScrollBar bar_;

  private:
    LRESULT Insert(int at, LPCWSTR text);
    void StylusAt(POINT p, bool first);
};

// The index of the first item after `after` (wrapping round) whose text starts with `c` in
// any case; -1 when there is none.
int NextStartingWith(const std::vector<ListBox::Item>& items, int after, char16_t c);

}  // namespace ce::controls
