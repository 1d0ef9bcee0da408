#pragma once
// A control that shows one page of positioned texts and frames (a report's preview): what a
// driver that draws the screens puts on that control. The report viewer of platform/print
// implements it; the drivers know nothing of reports.

#include <string>
#include <vector>

#include "platform/ui/Types.h"

struct TShownItem {
    enum TKind { skText, skLine, skFrame };
    TKind Kind = skText;
    double Left = 0, Top = 0, Width = 0, Height = 0;  // page units from the top left corner
    std::string Text;
    TAlignment Alignment = taLeftJustify;
    double FontSize = 10;  // points
    bool Bold = false;
    TColor Color = clBlack;
};

struct TShownPage {
    double Width = 0, Height = 0;  // page units (1/96 inch)
    std::vector<TShownItem> Items;
};

class IShowsPage {
public:
    virtual ~IShowsPage() = default;
    // The page on view; false when there is none (nothing generated, no pages).
    virtual bool ShownPage(TShownPage& Page) const = 0;
};
