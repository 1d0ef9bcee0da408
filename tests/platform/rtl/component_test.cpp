#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"

namespace {

std::vector<std::string>* gLog = nullptr;
// Names of the watchers that heard a component go, when set.
std::vector<std::string>* gHeardBy = nullptr;

class TLogged : public TComponent {
public:
    using TComponent::TComponent;
    ~TLogged() override {
        if (gLog) gLog->push_back("~" + Name());
    }
    void BeforeDestruction() override {
        if (gLog) gLog->push_back("before " + Name());
    }
};

// Keeps a non-owning pointer to another component and lets go of it when that one goes.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Target = nullptr;
    void Watch(TComponent* c) {
        Target = c;
        if (c) c->FreeNotification(this);
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && gHeardBy) gHeardBy->push_back(Name());
        if (Operation == opRemove && AComponent == Target) Target = nullptr;
    }
};

template <class T = TLogged>
T* Named(TComponent* owner, const std::string& name) {
    auto* c = Create<T>(owner);
    c->SetName(name);
    return c;
}

}  // namespace

TEST(UiComponent, OwnerFreesWhatItOwnsLastFirstAndFindsByName) {
    std::vector<std::string> log;
    gLog = &log;
    auto* form = Named(nullptr, "F_Teste");
    auto* panel = Named(form, "Panel1");
    Named(form, "Edit1");
    Named(panel, "Inner");

    EXPECT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(form->FindComponent("edit1"), form->Components(1));  // case-insensitive
    EXPECT_EQ(form->FindComponent("Inner"), nullptr);                 // only direct children
    EXPECT_EQ(panel->FindComponentAs<TLogged>("INNER")->Owner(), panel);
    EXPECT_EQ(form->ClassName(), "TLogged");

    form->Free();
    gLog = nullptr;
    std::vector<std::string> expected = {"before F_Teste", "before Edit1", "~Edit1",  "before Panel1",
                                         "before Inner",   "~Inner",       "~Panel1", "~F_Teste"};
    EXPECT_EQ(log, expected);
}

TEST(UiComponent, NamesAreIdentifiersAndUniqueWithinTheOwner) {
    std::unique_ptr<TComponent, TComponentFree> owner(Create<TComponent>(nullptr));
    auto* a = Named(owner.get(), "B_Novo");
    auto* b = Create<TComponent>(owner.get());
    EXPECT_THROW(b->SetName("b_novo"), EComponentError);
    EXPECT_THROW(b->SetName("1abc"), EComponentError);
    EXPECT_THROW(b->SetName("B Novo"), EComponentError);
    b->SetName("B_Altera");
    a->SetName("B_Novo");  // unchanged name is fine
    auto* other = Create<TComponent>(nullptr);
    other->SetName("B_Altera");
    EXPECT_THROW(owner->InsertComponent(other), EComponentError);
    EXPECT_EQ(other->Owner(), nullptr);
    other->Free();
    // Freeing an owned component directly takes it out of its owner.
    b->Free();
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->FindComponent("B_Altera"), nullptr);
}

// Delphi's identifiers: a letter or underscore, then letters, digits and underscores, ASCII only.
TEST(UiComponent, IdentifiersAreAsciiLettersDigitsAndUnderscores) {
    struct Caso {
        std::string nome;
        bool valido;
    } casos[] = {{"B_Novo", true},  {"_x", true},     {"a1", true},     {"Z9_z", true},   {"1abc", false},
                 {"", false},       {"B Novo", false}, {"a-b", false},   {"ação", false},  {"x.y", false},
                 {"a@", false},     {"[a", false},     {"a`", false},    {"{", false},     {"9", false},
                 {std::string("a\0b", 3), false}, {std::string(300, 'q') + "_1", true}};
    for (const Caso& c : casos) EXPECT_EQ(IsValidIdent(c.nome), c.valido) << c.nome;

    // Any one byte at any place after the first, in names of every length up to a few words:
    // the neighbours of each allowed range, bytes that fold onto one by case, and non-ASCII ones.
    const std::string ruins = std::string("/:@[^`{\x7f\x10\x19\x1f\x80\xc3\xff -.") + '\0';
    const std::string bons = "09AZaz_mQ5";
    for (std::size_t n : {2u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 31u, 32u, 33u})
        for (std::size_t pos = 1; pos < n; ++pos) {
            std::string nome(n, 'k');
            for (char r : ruins) {
                nome[pos] = r;
                EXPECT_FALSE(IsValidIdent(nome)) << n << " " << pos << " " << int(static_cast<unsigned char>(r));
            }
            for (char b : bons) {
                nome[pos] = b;
                EXPECT_TRUE(IsValidIdent(nome)) << nome;
            }
        }
}

// A form owns hundreds of components: look-ups by name follow renames, frees and moves as
// they do for an owner of a few.
TEST(UiComponent, NamesFollowRenamesFreesAndMovesInSmallAndLargeOwners) {
    for (int n : {4, 300}) {
        SCOPED_TRACE(n);
        std::unique_ptr<TComponent, TComponentFree> owner(Create<TComponent>(nullptr));
        std::unique_ptr<TComponent, TComponentFree> outro(Create<TComponent>(nullptr));
        std::vector<TComponent*> c;
        for (int i = 0; i < n; ++i) c.push_back(Named(owner.get(), "Edit" + std::to_string(i)));
        TComponent* ultimo = c.back();
        const std::string nomeUltimo = "Edit" + std::to_string(n - 1);
        EXPECT_EQ(owner->FindComponent("EDIT1"), c[1]);
        EXPECT_EQ(owner->FindComponent("edit" + std::to_string(n)), nullptr);
        EXPECT_EQ(owner->FindComponent(""), nullptr);

        c[1]->SetName("DBEdit_Cnpj");
        EXPECT_EQ(owner->FindComponent("Edit1"), nullptr);
        EXPECT_EQ(owner->FindComponent("dbedit_cnpj"), c[1]);
        EXPECT_THROW(c[2]->SetName("DBEDIT_CNPJ"), EComponentError);
        EXPECT_EQ(owner->FindComponent("Edit2"), c[2]);
        c[1]->SetName("");
        EXPECT_EQ(owner->FindComponent("DBEdit_Cnpj"), nullptr);
        c[2]->SetName("DBEdit_Cnpj");  // a name let go of is free again
        EXPECT_EQ(owner->FindComponent("DBEdit_Cnpj"), c[2]);

        c[0]->Free();
        EXPECT_EQ(owner->FindComponent("Edit0"), nullptr);
        Named(owner.get(), "Edit0");
        EXPECT_EQ(owner->FindComponent("Edit0"), owner->Components(n - 1));

        outro->InsertComponent(ultimo);
        EXPECT_EQ(owner->FindComponent(nomeUltimo), nullptr);
        EXPECT_EQ(outro->FindComponent(nomeUltimo), ultimo);
        auto* homonimo = Named(nullptr, "DBEDIT_CNPJ");
        EXPECT_THROW(owner->InsertComponent(homonimo), EComponentError);
        homonimo->Free();
        owner->InsertComponent(ultimo);
        EXPECT_EQ(owner->FindComponent(nomeUltimo), ultimo);
        EXPECT_EQ(outro->FindComponent(nomeUltimo), nullptr);
        EXPECT_EQ(owner->ComponentCount(), n);
    }
}

// A large owner's look-up tells apart names that differ in one letter anywhere, whatever their
// length, and finds each whatever the case of any of its letters.
TEST(UiComponent, LongNamesDifferingInOneLetterAreEachFoundInAnyCase) {
    std::unique_ptr<TComponent, TComponentFree> owner(Create<TComponent>(nullptr));
    std::vector<std::pair<std::string, TComponent*>> nomes;
    const std::string base = "cxGridDBBandedTableView1Column12_Valor";
    for (std::size_t tamanho : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 38u})
        for (std::size_t troca = 0; troca < tamanho; ++troca) {
            std::string n = base.substr(0, tamanho);
            if (troca > 0 || tamanho == 1) {
                n[troca] = n[troca] == 'Z' ? 'Y' : 'Z';
                if (troca == 0) n[0] = 'Q';
            }
            if (owner->FindComponent(n)) continue;
            nomes.emplace_back(n, Named(owner.get(), n));
        }
    ASSERT_GT(nomes.size(), 100u);
    for (const auto& [n, c] : nomes) {
        std::string outroCaso = n;
        for (char& ch : outroCaso) ch = ch >= 'a' && ch <= 'z' ? char(ch - 32) : (ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch);
        EXPECT_EQ(owner->FindComponent(outroCaso), c) << n;
        EXPECT_THROW(Named(owner.get(), outroCaso), EComponentError) << n;
    }
    EXPECT_EQ(owner->FindComponent(base + "X"), nullptr);
}

TEST(UiComponent, NonOwningPointersAreClearedWhenTheTargetGoes) {
    auto* formA = Create<TComponent>(nullptr);
    auto* formB = Create<TComponent>(nullptr);
    auto* ds = Create<TComponent>(formA);
    auto* crossForm = Create<TWatcher>(formB);
    auto* sameForm = Create<TWatcher>(formA);
    crossForm->Watch(ds);
    sameForm->Target = ds;  // a sibling hears it through the owner without asking
    ds->Free();
    EXPECT_EQ(crossForm->Target, nullptr);
    EXPECT_EQ(sameForm->Target, nullptr);

    // The watcher going first must not leave a dangling partner behind.
    auto* ds2 = Create<TComponent>(formA);
    crossForm->Watch(ds2);
    crossForm->Free();
    ds2->Free();
    formA->Free();
    formB->Free();
}

namespace {

// Counts what it hears and, when it goes, whether the pointer it keeps was already let go of.
int gHeard = 0;
class TListener : public TComponent {
public:
    using TComponent::TComponent;
    TComponentRef<TComponent> Ref{this};
    bool* SawNullAtTeardown = nullptr;
    void BeforeDestruction() override {
        if (SawNullAtTeardown) *SawNullAtTeardown = Ref == nullptr;
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        ++gHeard;
        if (Operation == opRemove && AComponent == Ref) Ref = nullptr;
    }
};

}  // namespace

TEST(UiComponent, FreeingAnOwnerTellsOnlyWhoAskedSoItStaysLinear) {
    // n siblings that asked for nothing: neither building nor freeing the owner calls them.
    gHeard = 0;
    auto* owner = Create<TComponent>(nullptr);
    for (int i = 0; i < 300; ++i) Create<TListener>(owner);
    EXPECT_EQ(gHeard, 0);
    owner->Free();
    EXPECT_EQ(gHeard, 0);

    // One that keeps a pointer to a sibling is told before its own teardown reads it, whichever
    // of the two was created first (the owner frees the last created first).
    for (bool holderFirst : {true, false}) {
        SCOPED_TRACE(holderFirst ? "holder created first" : "target created first");
        auto* form = Create<TComponent>(nullptr);
        TListener* holder = holderFirst ? Create<TListener>(form) : nullptr;
        auto* target = Create<TComponent>(form);
        if (!holder) holder = Create<TListener>(form);
        holder->Ref = target;
        bool sawNull = false;
        holder->SawNullAtTeardown = &sawNull;
        form->Free();
        EXPECT_EQ(sawNull, holderFirst);
    }
}

// A component freed on its own is heard by everything its owner owns, at any depth, each once:
// the owner's components from the last made to the first, what each owns before itself, the
// owner last (as each Notification passing it on before its own work).
TEST(UiComponent, AComponentFreedOnItsOwnIsHeardThroughItsOwnersTreeInDelphisOrder) {
    std::vector<std::string> heard;
    gHeardBy = &heard;
    auto* root = Named<TWatcher>(nullptr, "root");
    Named<TWatcher>(root, "a");
    auto* b = Named<TWatcher>(root, "b");
    Named<TWatcher>(b, "b1");
    auto* b2 = Named<TWatcher>(b, "b2");
    Named<TWatcher>(b2, "b2x");
    Named<TWatcher>(root, "c");
    auto* target = Create<TComponent>(root);
    Named<TWatcher>(root, "d");
    auto* outside = Named<TWatcher>(nullptr, "outside");  // another owner's tree hears nothing
    target->Free();
    EXPECT_EQ(heard, (std::vector<std::string>{"d", "c", "b2x", "b2", "b1", "b", "a", "root"}));

    // One owned deeper: its owner's tree hears it, not the owners above.
    heard.clear();
    b->FindComponent("b1")->Free();
    EXPECT_EQ(heard, (std::vector<std::string>{"b2x", "b2", "b"}));
    gHeardBy = nullptr;
    root->Free();
    outside->Free();
}

// Many partners on each side: each one freed is let go of by the others, and the memory it
// left (taken at once by new components) never hears of what goes later.
TEST(UiComponent, ManyFreeNotificationPartnersAreEachLetGoOfOnce) {
    std::vector<std::string> heard;
    gHeardBy = &heard;
    auto* form = Create<TComponent>(nullptr);
    auto* other = Create<TComponent>(nullptr);
    auto* target = Create<TComponent>(other);
    std::vector<TWatcher*> watchers;
    for (int i = 0; i < 7; ++i) {
        watchers.push_back(Create<TWatcher>(form));
        watchers.back()->Watch(target);
    }
    std::vector<TComponent*> targets;
    auto* hub = Create<TWatcher>(form);  // one watcher of many
    for (int i = 0; i < 6; ++i) {
        targets.push_back(Create<TComponent>(other));
        targets.back()->FreeNotification(hub);
    }
    for (int i : {5, 1, 3}) watchers[static_cast<std::size_t>(i)]->Free();
    heard.clear();  // (their siblings heard them go)
    std::vector<TWatcher*> reborn;
    for (int i = 0; i < 6; ++i) reborn.push_back(Named<TWatcher>(nullptr, "reborn" + std::to_string(i)));
    for (int i : {0, 4, 5}) targets[static_cast<std::size_t>(i)]->Free();
    target->Free();
    // (the watchers and the hub are unnamed: only the hub heard each of its three, each watcher once)
    EXPECT_EQ(heard, std::vector<std::string>(7, "")) << heard.front();
    for (int i : {0, 2, 4, 6}) EXPECT_EQ(watchers[static_cast<std::size_t>(i)]->Target, nullptr) << i;
    hub->Target = targets[2];
    targets[2]->Free();
    EXPECT_EQ(hub->Target, nullptr);
    gHeardBy = nullptr;
    for (TWatcher* e : reborn) e->Free();
    form->Free();
    other->Free();
}

// A component taken out of an owner that watches it is let go of on both sides (as Delphi's
// RemoveFreeNotification): freeing it later tells the former owner nothing, whether the owner is
// still there or already gone.
TEST(UiComponent, AComponentTakenOutOfAWatchingOwnerLeavesNoPartnerBehind) {
    std::vector<std::string> heard;
    gHeardBy = &heard;
    for (bool donoPrimeiro : {false, true}) {
        SCOPED_TRACE(donoPrimeiro ? "owner freed first" : "component freed first");
        auto* dono = Named<TWatcher>(nullptr, "Dono");
        auto* c = Create<TComponent>(dono);
        dono->Watch(c);
        dono->RemoveComponent(c);
        EXPECT_EQ(dono->Target, nullptr);
        heard.clear();
        if (donoPrimeiro) {
            dono->Free();
            c->Free();  // told a freed owner before
        } else {
            c->Free();
            EXPECT_TRUE(heard.empty()) << heard.front();
            dono->Free();
        }
    }
    gHeardBy = nullptr;
}

namespace {
class TFormaGrande : public TComponent {
public:
    using TComponent::TComponent;
};
class TFormaOutra : public TComponent {
public:
    using TComponent::TComponent;
};
}  // namespace

// A form's look-up by name is as right whether the form is built larger, smaller or as large
// as the last one of its class, and whatever another class built before.
TEST(UiComponent, FormsOfAClassBuiltAgainOfAnySizeFindEachNameAndRefuseTwins) {
    for (int n : {300, 40, 300, 900, 33}) {
        SCOPED_TRACE(n);
        TComponent* form = n == 33 ? static_cast<TComponent*>(Create<TFormaOutra>(nullptr))
                                   : static_cast<TComponent*>(Create<TFormaGrande>(nullptr));
        std::vector<TComponent*> c;
        for (int i = 0; i < n; ++i) c.push_back(Named(form, "Campo_" + std::to_string(i)));
        for (int i = 0; i < n; ++i) ASSERT_EQ(form->FindComponent("CAMPO_" + std::to_string(i)), c[static_cast<std::size_t>(i)]);
        EXPECT_EQ(form->FindComponent("Campo_" + std::to_string(n)), nullptr);
        EXPECT_THROW(c[1]->SetName("campo_0"), EComponentError);
        EXPECT_EQ(form->FindComponent("Campo_1"), c[1]);
        c[7]->SetName("Renomeado");
        EXPECT_EQ(form->FindComponent("Campo_7"), nullptr);
        EXPECT_EQ(form->FindComponent("renomeado"), c[7]);
        c[3]->Free();
        EXPECT_EQ(form->FindComponent("Campo_3"), nullptr);
        EXPECT_EQ(form->ComponentCount(), n - 1);
        form->Free();
    }
}

TEST(UiComponent, AReferenceFieldFollowsWhatItWasLastGiven) {
    auto* form = Create<TComponent>(nullptr);
    auto* other = Create<TComponent>(nullptr);  // another owner: no broadcast reaches the holder
    auto* holder = Create<TListener>(form);
    auto* first = Create<TComponent>(other);
    auto* second = Create<TComponent>(other);
    holder->Ref = first;
    holder->Ref = second;
    first->Free();
    EXPECT_EQ(holder->Ref.Get(), second);
    second->Free();
    EXPECT_EQ(holder->Ref.Get(), nullptr);

    // A field given its holder after it was assigned (a mixin's field) registers then.
    TComponentRef<TComponent> late;
    auto* third = Create<TComponent>(other);
    late = third;
    auto* watcher = Create<TWatcher>(form);
    late.SetHolder(watcher);
    watcher->Target = third;
    third->Free();
    EXPECT_EQ(watcher->Target, nullptr);
    form->Free();
    other->Free();
}

namespace {

// Components of the sizes forms hold: a bare one, a control-sized one, and one above the sizes
// whose memory is kept for the next component.
template <std::size_t N>
class TSized : public TComponent {
public:
    explicit TSized(TComponent* AOwner, unsigned char Mark = 0) : TComponent(AOwner) { bytes.fill(Mark); }
    std::array<unsigned char, N> bytes{};
    bool Intact(unsigned char Mark) const {
        for (unsigned char b : bytes)
            if (b != Mark) return false;
        return true;
    }
};

class TRefused : public TComponent {
public:
    explicit TRefused(TComponent* AOwner) : TComponent(AOwner) { throw EComponentError("refused"); }
    std::array<unsigned char, 200> bytes{};
};

}  // namespace

// A form built, freed and built again takes the memory its components left: every component of
// the second form is whole and apart from the others, whatever the size.
TEST(UiComponent, FormsBuiltAgainAfterAFreeHaveWholeSeparateComponents) {
    for (int round = 0; round < 3; ++round) {
        auto* form = Create<TSized<8>>(nullptr);
        std::vector<TSized<8>*> small;
        std::vector<TSized<500>*> controls;
        std::vector<TSized<6000>*> large;
        for (int i = 0; i < 300; ++i) {
            const auto mark = static_cast<unsigned char>(i);
            small.push_back(Create<TSized<8>>(form, mark));
            controls.push_back(Create<TSized<500>>(form, mark));
            if (i % 30 == 0) large.push_back(Create<TSized<6000>>(form, mark));
        }
        std::set<const void*> seen;
        for (int i = 0; i < 300; ++i) {
            const auto mark = static_cast<unsigned char>(i);
            ASSERT_TRUE(small[i]->Intact(mark)) << "round " << round << " component " << i;
            ASSERT_TRUE(controls[i]->Intact(mark)) << "round " << round << " component " << i;
            EXPECT_TRUE(seen.insert(small[i]).second);
            EXPECT_TRUE(seen.insert(controls[i]).second);
        }
        for (std::size_t i = 0; i < large.size(); ++i) EXPECT_TRUE(large[i]->Intact(static_cast<unsigned char>(i * 30)));
        EXPECT_EQ(form->ComponentCount(), 610);
        form->Free();
    }
}

// A component refused by its constructor goes without its owner keeping it, and the memory it
// took serves the next one.
TEST(UiComponent, AComponentRefusedByItsConstructorLeavesNothingBehind) {
    auto* form = Create<TSized<8>>(nullptr);
    for (int i = 0; i < 20; ++i) EXPECT_THROW(Create<TRefused>(form), EComponentError);
    EXPECT_EQ(form->ComponentCount(), 0);
    auto* next = Create<TSized<200>>(form, 7);
    EXPECT_TRUE(next->Intact(7));
    EXPECT_EQ(form->ComponentCount(), 1);
    form->Free();
}

// Components made on one thread and freed on another (a worker's form handed back), and a thread
// that ends with memory kept: nothing is lost or given twice.
TEST(UiComponent, ComponentsFreedOnAnotherThreadAndThreadsThatEnd) {
    std::vector<TComponent*> made;
    std::thread maker([&] {
        for (int i = 0; i < 200; ++i) made.push_back(Create<TSized<300>>(nullptr, 1));
        for (int i = 0; i < 50; ++i) Create<TSized<300>>(nullptr, 2)->Free();  // kept by this thread as it ends
    });
    maker.join();
    for (TComponent* c : made) c->Free();
    std::thread other([] {
        std::vector<TSized<300>*> again;
        for (int i = 0; i < 200; ++i) again.push_back(Create<TSized<300>>(nullptr, 3));
        for (auto* c : again) {
            EXPECT_TRUE(c->Intact(3));
            c->Free();
        }
    });
    other.join();
    std::vector<TSized<300>*> here;
    for (int i = 0; i < 250; ++i) here.push_back(Create<TSized<300>>(nullptr, 4));
    std::set<const void*> seen(here.begin(), here.end());
    EXPECT_EQ(seen.size(), here.size());
    for (auto* c : here) {
        EXPECT_TRUE(c->Intact(4));
        c->Free();
    }
}
