// The server module's planner step: a scan that a nested loop, a hash join or an aggregate reads
// hands up only the columns that node uses. The server's planner gives such a scan its table's
// every column (its "physical" target list, so that the scan need not project), and each run of a
// kept plan then builds that row type anew, column by column with a type lookup each: the item
// grid's and the invoice's statements scan the items' and the invoice's tables (210 and 102
// columns) a dozen times for a few keys, and setting up those scans cost more than running them.
// The plan is the same plan; only the width the scan hands up changes (it projects its few
// columns per row instead).

// Ours first: the server's headers redefine printf and friends.
#include <cstddef>
#include <initializer_list>

extern "C" {
#include "postgres.h"
#include "fmgr.h"
#include "nodes/nodeFuncs.h"
#include "nodes/plannodes.h"
#include "optimizer/planner.h"

void _PG_init(void);
}

namespace {

planner_hook_type previousPlanner = nullptr;

// A scan's target list narrower than this is left whole: its set-up costs little.
constexpr int kWideScan = 16;

// Whether `tlist` is the physical target list of the scan of `scanrelid`: each column of the
// relation in order, a plain Var each (a dropped column makes it something else: left alone).
int PhysicalWidth(List* tlist, Index scanrelid) {
    int n = 0;
    ListCell* lc;
    foreach (lc, tlist) {
        auto* te = static_cast<TargetEntry*>(lfirst(lc));
        ++n;
        if (te->resjunk || te->resno != n || !te->expr || !IsA(te->expr, Var)) return 0;
        auto* v = reinterpret_cast<Var*>(te->expr);
        if (v->varno != static_cast<int>(scanrelid) || v->varattno != n || v->varlevelsup != 0) return 0;
    }
    return n;
}

// The columns of one side of a join (OUTER_VAR, INNER_VAR) that the join's expressions read.
struct Uses {
    int side;
    int width;
    bool* used;
    bool other;  // a reference that is not one of the scan's columns: the scan is left whole
};

bool MarkUses(Node* node, Uses* u) {
    if (!node) return false;
    if (IsA(node, Var)) {
        auto* v = reinterpret_cast<Var*>(node);
        if (v->varno == u->side && v->varlevelsup == 0) {
            if (v->varattno >= 1 && v->varattno <= u->width) u->used[v->varattno] = true;
            else u->other = true;
        }
        return false;
    }
    return expression_tree_walker(node, reinterpret_cast<bool (*)()>(reinterpret_cast<void (*)()>(MarkUses)), u);
}

// The join's expressions with that side's columns numbered as the narrowed scan hands them up.
struct Renumbering {
    int side;
    const AttrNumber* to;
};

Node* Renumber(Node* node, Renumbering* r) {
    if (!node) return nullptr;
    if (IsA(node, Var)) {
        auto* v = static_cast<Var*>(copyObjectImpl(node));
        if (v->varno == r->side && v->varlevelsup == 0 && v->varattno >= 1) v->varattno = r->to[v->varattno];
        return reinterpret_cast<Node*>(v);
    }
    return expression_tree_mutator(node, reinterpret_cast<Node* (*)()>(reinterpret_cast<void (*)()>(Renumber)), r);
}

bool NarrowableScan(const Plan* p) {
    return p && (IsA(p, SeqScan) || IsA(p, IndexScan) || IsA(p, BitmapHeapScan));
}

// What of a node reads its child's columns: its expressions (each a list or a node, rewritten in
// place) and the child's columns it names by number (an aggregate's grouping columns).
struct Readers {
    explicit Readers(int most) : exprs(static_cast<Node***>(palloc(sizeof(Node**) * static_cast<std::size_t>(most)))) {}
    Node*** exprs;
    int nExprs = 0;
    AttrNumber* columns = nullptr;
    int nColumns = 0;
    void Add(List** l) { exprs[nExprs++] = reinterpret_cast<Node**>(l); }
    void Add(Node** n) { exprs[nExprs++] = n; }
};

// The scan on `side` of a node, when it hands up every column of a wide table, hands up only the
// ones the node reads; the node reads them at their new places.
void Narrow(Plan* scan, int side, Readers& r) {
    if (!NarrowableScan(scan)) return;
    const int width = PhysicalWidth(scan->targetlist, reinterpret_cast<Scan*>(scan)->scanrelid);
    if (width < kWideScan) return;
    Uses u{side, width, static_cast<bool*>(palloc0(sizeof(bool) * static_cast<std::size_t>(width + 1))), false};
    for (int i = 0; i < r.nExprs; ++i) MarkUses(*r.exprs[i], &u);
    for (int i = 0; i < r.nColumns; ++i) {
        if (r.columns[i] >= 1 && r.columns[i] <= width) u.used[r.columns[i]] = true;
        else u.other = true;
    }
    if (u.other) return;
    auto* to = static_cast<AttrNumber*>(palloc0(sizeof(AttrNumber) * static_cast<std::size_t>(width + 1)));
    List* narrow = NIL;
    int kept = 0;
    ListCell* lc;
    foreach (lc, scan->targetlist) {
        auto* te = static_cast<TargetEntry*>(lfirst(lc));
        if (!u.used[te->resno]) continue;
        to[te->resno] = static_cast<AttrNumber>(++kept);
        auto* copy = static_cast<TargetEntry*>(copyObjectImpl(te));
        copy->resno = static_cast<AttrNumber>(kept);
        narrow = lappend(narrow, copy);
    }
    scan->targetlist = narrow;
    Renumbering renumbering{side, to};
    for (int i = 0; i < r.nExprs; ++i) *r.exprs[i] = Renumber(*r.exprs[i], &renumbering);
    for (int i = 0; i < r.nColumns; ++i) r.columns[i] = to[r.columns[i]];
}

// A loop reads its sides' columns in its expressions and in the values it passes down to its
// inner side.
void NarrowLoop(NestLoop* loop) {
    Plan* p = &loop->join.plan;
    for (int side : {OUTER_VAR, INNER_VAR}) {
        Readers r(3 + list_length(loop->nestParams));
        r.Add(&p->targetlist);
        r.Add(&p->qual);
        r.Add(&loop->join.joinqual);
        ListCell* lc;
        foreach (lc, loop->nestParams) r.Add(reinterpret_cast<Node**>(&static_cast<NestLoopParam*>(lfirst(lc))->paramval));
        Narrow(side == OUTER_VAR ? p->lefttree : p->righttree, side, r);
    }
}

// A hash join reads its outer side's columns in its expressions, its hash clauses and the keys it
// hashes them by (its inner side is the hash table's node, never a scan).
void NarrowHashJoin(HashJoin* join) {
    Plan* p = &join->join.plan;
    Readers r(5);
    r.Add(&p->targetlist);
    r.Add(&p->qual);
    r.Add(&join->join.joinqual);
    r.Add(&join->hashclauses);
    r.Add(&join->hashkeys);
    Narrow(p->lefttree, OUTER_VAR, r);
}

// An aggregate reads its input's columns in its expressions and by number in its grouping.
void NarrowAggregate(Agg* agg) {
    if (agg->chain != NIL || agg->groupingSets != NIL) return;
    Readers r(2);
    r.Add(&agg->plan.targetlist);
    r.Add(&agg->plan.qual);
    r.columns = agg->grpColIdx;
    r.nColumns = agg->numCols;
    Narrow(agg->plan.lefttree, OUTER_VAR, r);
}

void Visit(Plan* p) {
    if (!p) return;
    if (IsA(p, NestLoop)) NarrowLoop(reinterpret_cast<NestLoop*>(p));
    else if (IsA(p, HashJoin)) NarrowHashJoin(reinterpret_cast<HashJoin*>(p));
    else if (IsA(p, Agg)) NarrowAggregate(reinterpret_cast<Agg*>(p));
    Visit(p->lefttree);
    Visit(p->righttree);
    ListCell* lc;
    if (IsA(p, Append)) {
        foreach (lc, reinterpret_cast<Append*>(p)->appendplans) Visit(static_cast<Plan*>(lfirst(lc)));
    } else if (IsA(p, MergeAppend)) {
        foreach (lc, reinterpret_cast<MergeAppend*>(p)->mergeplans) Visit(static_cast<Plan*>(lfirst(lc)));
    } else if (IsA(p, SubqueryScan)) {
        Visit(reinterpret_cast<SubqueryScan*>(p)->subplan);
    } else if (IsA(p, CustomScan)) {
        foreach (lc, reinterpret_cast<CustomScan*>(p)->custom_plans) Visit(static_cast<Plan*>(lfirst(lc)));
    }
}

PlannedStmt* Planned(Query* parse, const char* text, int cursorOptions, ParamListInfo boundParams) {
    PlannedStmt* stmt = previousPlanner ? previousPlanner(parse, text, cursorOptions, boundParams)
                                        : standard_planner(parse, text, cursorOptions, boundParams);
    Visit(stmt->planTree);
    ListCell* lc;
    foreach (lc, stmt->subplans) Visit(static_cast<Plan*>(lfirst(lc)));
    return stmt;
}

}  // namespace

extern "C" void _PG_init(void) {
    previousPlanner = planner_hook;
    planner_hook = Planned;
}
