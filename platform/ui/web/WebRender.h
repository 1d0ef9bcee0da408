#pragma once
// What the browser draws: every shown form as a tree of nodes, one per visible control, with the
// state its control family shows (caption, text, items, checked, pages, a grid's columns and
// the window of rows in view, the footer). Hidden controls are not sent. A node names its
// component (`n`), class (`c`) and family (`k`); ids stay the same for a component as long as
// it is drawn.
//
// Update() sends only the nodes whose drawing differs from the last one sent, and the ids of
// those gone; Full() sends everything (a browser that starts again).

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

class TComponent;
class TControl;
class TCustomForm;
class TMenuItem;

namespace vs::ui::web {

class TRenderer {
public:
    // Rows a grid sends until the browser tells its window.
    static constexpr int kDefaultWindow = 30;
    static constexpr int kMaxWindow = 200;

    nlohmann::json Full();
    nlohmann::json Update();
    // The component behind an id of the last drawing (nullptr: not drawn).
    TComponent* Find(int Id) const;
    int IdOf(const TComponent* Component) const;
    // The rows a grid shows from Top on (the browser scrolled).
    void SetWindow(int GridId, int Top, int Size);
    // What a person typed that the control refused: drawn with it (`kv`) until it is typed again,
    // given up (Esc) or the control goes, so that no drawing puts the control's own value back
    // over it. A grid's is its cell and text ({"row","col","value"}), and "open" where nothing was
    // refused: the cell's editor goes on in the browser with that text (a function key went
    // through it).
    void Keep(int Id, nlohmann::json Typed);
    void Forget(int Id) { kept_.erase(Id); }
    const nlohmann::json* Kept(int Id) const;
    // The number of nodes drawn last.
    std::size_t NodeCount() const { return sent_.size(); }

private:
    struct Window {
        int top = 0;
        int size = kDefaultWindow;
        int lastFocus = -2;
    };
    nlohmann::json Draw(bool full);
    int Id(const TComponent* c);
    void Node(TControl* c, int parent);
    void Menu(TMenuItem* item, int parent, std::vector<int>& into);
    void Emit(int id, nlohmann::json&& node);
    void Grid(TControl* c, nlohmann::json& n, int id);

    int next_ = 1;
    std::unordered_map<const TComponent*, int> ids_;
    std::unordered_map<int, TComponent*> live_, drawnLive_;
    std::unordered_map<int, nlohmann::json> sent_, now_;
    std::unordered_map<int, Window> windows_;
    std::unordered_map<int, nlohmann::json> kept_;
    std::vector<nlohmann::json> changed_;
};

// The shown forms, the active one (topmost) last.
std::vector<TCustomForm*> VisibleForms();
// Whether the window has a close box: a form without border has no title bar to hold one.
bool HasCloseBox(const TCustomForm* Form);

}  // namespace vs::ui::web
