// The dataset machinery on in-memory tables: states and the order of events, field rules,
// Locate and Lookup, filters, calculated and look-up fields, sorting, bookmarks and the
// notifications bound controls receive.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/data/DB.h"
#include "platform/data/DataSetInternal.h"
#include "platform/data/MemTable.h"

namespace {

// A table of products: ID (integer), CODIGO (text 6), NOME (text 20), VALOR (float), DATA.
void AddProduct(TDataSet& t, int id, const char* code, const char* name, const Variant& value) {
    t.Append();
    t.FieldByName("ID")->SetAsInteger(id);
    t.FieldByName("CODIGO")->SetAsString(code);
    t.FieldByName("NOME")->SetAsString(name);
    t.FieldByName("VALOR")->SetValue(value);
    t.Post();
}

void FillProducts(TRxMemoryData& t) {
    t.SetName("Produtos");
    t.FieldDefs.Add("ID", ftInteger);
    t.FieldDefs.Add("CODIGO", ftString, 6);
    t.FieldDefs.Add("NOME", ftString, 20);
    t.FieldDefs.Add("VALOR", ftFloat);
    t.FieldDefs.Add("DATA", ftDateTime);
    t.Open();
    AddProduct(t, 1, "A10", "Alcatra", 39.9);
    AddProduct(t, 2, "B20", "bife", 25.5);
    AddProduct(t, 3, "B21", "Bisteca", Variant::Null());
    AddProduct(t, 4, "C30", "Cupim", 25.5);
    t.First();
}

void HookEvents(TDataSet& t, std::vector<std::string>& log) {
    auto ev = [&log](const char* n) { return [&log, n](TDataSet*) { log.push_back(n); }; };
    t.BeforeInsert = ev("BeforeInsert");
    t.AfterInsert = ev("AfterInsert");
    t.OnNewRecord = ev("OnNewRecord");
    t.BeforeEdit = ev("BeforeEdit");
    t.AfterEdit = ev("AfterEdit");
    t.BeforePost = ev("BeforePost");
    t.AfterPost = ev("AfterPost");
    t.BeforeCancel = ev("BeforeCancel");
    t.AfterCancel = ev("AfterCancel");
    t.BeforeDelete = ev("BeforeDelete");
    t.AfterDelete = ev("AfterDelete");
    t.BeforeScroll = ev("BeforeScroll");
    t.AfterScroll = ev("AfterScroll");
    t.BeforeOpen = ev("BeforeOpen");
    t.AfterOpen = ev("AfterOpen");
    t.BeforeClose = ev("BeforeClose");
    t.AfterClose = ev("AfterClose");
}

std::vector<int> Ids(TDataSet& t) {
    std::vector<int> ids;
    TBookmark bm = t.GetBookmark();
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) ids.push_back(static_cast<int>(t.FieldByName("ID")->AsInteger()));
    if (t.BookmarkValid(bm)) t.GotoBookmark(bm);
    t.EnableControls();
    return ids;
}

class Products : public ::testing::Test {
protected:
    TRxMemoryData t;
    void SetUp() override { FillProducts(t); }
    std::vector<int> Ids() { return ::Ids(t); }
};

using Strings = std::vector<std::string>;

TEST(DataSet, EventsRunInDelphisOrder) {
    struct Case {
        const char* name;
        std::function<void(TRxMemoryData&)> action;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"insert and post",
         [](TRxMemoryData& d) {
             d.Insert();
             d.FieldByName("ID")->SetAsInteger(9);
             d.Post();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"}},
        {"edit and post",
         [](TRxMemoryData& d) {
             d.Edit();
             d.FieldByName("NOME")->SetAsString("X");
             d.Post();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}},
        {"edit and cancel",
         [](TRxMemoryData& d) {
             d.Edit();
             d.Cancel();
         },
         {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}},
        {"delete", [](TRxMemoryData& d) { d.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"modified edit posted by scrolling",
         [](TRxMemoryData& d) {
             d.Edit();
             d.FieldByName("NOME")->SetAsString("X");
             d.Next();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"untouched insert cancelled by scrolling",
         [](TRxMemoryData& d) {
             d.Append();
             d.First();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel", "AfterCancel",
          "BeforeScroll", "AfterScroll"}},
        {"edit of an empty table inserts",
         [](TRxMemoryData& d) {
             d.EmptyTable();
             d.Edit();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        {"next from the last row reaches eof",
         [](TRxMemoryData& d) {
             d.SetRecNo(4);
             d.Next();
             EXPECT_TRUE(d.Eof());
         },
         {"BeforeScroll", "AfterScroll", "BeforeScroll", "AfterScroll"}},
        {"next at eof does not scroll",
         [](TRxMemoryData& d) {
             d.Last();
             d.Next();
         },
         {"BeforeScroll", "AfterScroll", "BeforeScroll"}},
        {"close and open", [](TRxMemoryData& d) {
             d.Close();
             d.Open();
         },
         {"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen"}},
    };
    for (const Case& c : cases) {
        TRxMemoryData t;
        FillProducts(t);
        std::vector<std::string> log;
        HookEvents(t, log);
        c.action(t);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(Products, StateRules) {
    // A field cannot be set while browsing; Post outside edit is an error.
    EXPECT_THROW(t.FieldByName("NOME")->SetAsString("X"), EDatabaseError);
    EXPECT_THROW(t.Post(), EDatabaseError);
    // OnNewRecord defaults do not count as a change: scrolling drops the row.
    t.OnNewRecord = [](TDataSet* d) { d->FieldByName("VALOR")->SetAsFloat(1); };
    t.Append();
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_FALSE(t.Modified());
    t.First();
    EXPECT_EQ(t.RecordCount(), 4);
    // A failing OnNewRecord abandons the insert.
    t.OnNewRecord = [](TDataSet*) { Abort(); };
    EXPECT_THROW(t.Insert(), EAbort);
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(t.RecordCount(), 4);
    // An aborting BeforePost keeps the row in edit with what was typed.
    t.BeforePost = [](TDataSet*) { Abort(); };
    t.Edit();
    t.FieldByName("NOME")->SetAsString("Novo");
    EXPECT_THROW(t.Post(), EAbort);
    EXPECT_EQ(t.State(), dsEdit);
    EXPECT_EQ(t.FieldByName("NOME")->AsString(), "Novo");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("NOME")->AsString(), "Alcatra");
    // Insert puts the row before the current one, Append at the end.
    t.BeforePost = nullptr;
    t.OnNewRecord = nullptr;
    t.SetRecNo(2);
    t.Insert();
    t.FieldByName("ID")->SetAsInteger(7);
    t.Post();
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 7, 2, 3, 4}));
    // Deleting the last row leaves the cursor on the new last row.
    t.Last();
    t.Delete();
    EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 3);
    EXPECT_FALSE(t.Eof());
}

TEST_F(Products, FieldRules) {
    TField* nome = t.FieldByName("NOME");
    TField* codigo = t.FieldByName("CODIGO");
    TField* valor = t.FieldByName("VALOR");
    std::vector<std::string> changes;
    nome->OnChange = [&](TField* f) { changes.push_back(f->AsString()); };
    nome->OnValidate = [](TField* f) {
        if (f->AsString() == "proibido") throw Exception("Nome proibido");
    };
    t.Edit();
    nome->SetAsString("ok");
    EXPECT_THROW(nome->SetAsString("proibido"), Exception);
    EXPECT_EQ(nome->AsString(), "ok");
    EXPECT_EQ(changes, Strings{"ok"});
    // Empty text is Null; text is cut to the field's size.
    nome->SetAsString("");
    EXPECT_TRUE(nome->IsNull());
    codigo->SetAsString("ABCDEFGH");
    EXPECT_EQ(codigo->AsString(), "ABCDEF");
    // Numbers read and written in the pt-BR format; Null reads as 0.
    valor->SetAsString("1234,5");
    EXPECT_DOUBLE_EQ(valor->AsFloat(), 1234.5);
    EXPECT_EQ(valor->AsString(), "1234,5");
    valor->DisplayFormat = ",0.00";
    EXPECT_EQ(valor->DisplayText(), "1.234,50");
    valor->EditFormat = "0.00";
    EXPECT_EQ(valor->Text(), "1234,50");
    EXPECT_THROW(valor->SetAsString("abc"), EConvertError);
    valor->Clear();
    EXPECT_EQ(valor->AsFloat(), 0);
    EXPECT_EQ(valor->DisplayText(), "");
    valor->OnGetText = [](TField*, std::string& text, bool display) {
        if (display) text = "<" + text + ">";
    };
    valor->SetAsFloat(2);
    EXPECT_EQ(valor->DisplayText(), "<2,00>");
    // Required and read-only fields.
    nome->Required = true;
    nome->DisplayLabel = "Nome";
    nome->Clear();
    try {
        t.Post();
        FAIL() << "posted without a required value";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Campo 'Nome' deve ter um valor");
    }
    EXPECT_EQ(t.State(), dsEdit);
    codigo->ReadOnly = true;
    EXPECT_THROW(codigo->SetAsString("X"), EDatabaseError);
    t.Cancel();
    // Old values: the row as it was before the edit.
    t.Edit();
    nome->SetAsString("Outro");
    EXPECT_EQ(nome->OldValue().AsString(), "Alcatra");
    t.Cancel();
    EXPECT_THROW(t.FieldByName("NAO_EXISTE"), EDatabaseError);
    EXPECT_EQ(t.FindField("nome"), nome);
}

TEST_F(Products, LocateAndLookup) {
    struct Case {
        const char* keys;
        Variant values;
        TLocateOptions options;
        int expectedId;  // 0: not found
    };
    const std::vector<Case> cases = {
        {"NOME", "Bife", {}, 0},
        {"NOME", "BIFE", {loCaseInsensitive}, 2},
        {"NOME", "Bi", {loPartialKey}, 3},
        {"NOME", "bi", {loPartialKey, loCaseInsensitive}, 2},
        {"VALOR", 25.5, {}, 2},
        {"VALOR", "25,5", {}, 2},
        {"VALOR", Variant::Null(), {}, 3},
        {"VALOR;CODIGO", VarArrayOf({25.5, "C30"}), {}, 4},
        {"ID", 99, {}, 0},
    };
    for (const Case& c : cases) {
        t.Last();
        bool found = t.Locate(c.keys, c.values, c.options);
        EXPECT_EQ(found, c.expectedId != 0) << c.keys << " " << VarToStr(c.values);
        EXPECT_EQ(t.FieldByName("ID")->AsInteger(), c.expectedId ? c.expectedId : 4) << c.keys;
    }
    t.First();
    EXPECT_EQ(t.Lookup("CODIGO", "C30", "NOME").AsString(), "Cupim");
    EXPECT_TRUE(t.Lookup("CODIGO", "Z", "NOME").IsNull());
    Variant both = t.Lookup("ID", 2, "CODIGO;NOME");
    ASSERT_TRUE(both.IsArray());
    EXPECT_EQ(both[1].AsString(), "bife");
    EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 1);  // Lookup does not move
}

TEST_F(Products, Filters) {
    struct Case {
        const char* filter;
        TFilterOptions options;
        std::vector<int> ids;
    };
    const std::vector<Case> cases = {
        {"VALOR = 25.5", {}, {2, 4}},
        {"VALOR > 26 or NOME = 'Cupim'", {}, {1, 4}},
        {"not (VALOR = 25.5) and ID < 4", {}, {1}},
        {"VALOR IS NULL", {}, {3}},
        {"VALOR <> NULL", {}, {1, 2, 4}},
        {"NOME = 'B*'", {}, {3}},
        {"NOME = 'B*'", {foCaseInsensitive}, {2, 3}},
        {"NOME = 'B*'", {foNoPartialCompare}, {}},
        {"CODIGO = 'b20'", {foCaseInsensitive}, {2}},
        {"ID * 2 >= 6", {}, {3, 4}},
        {"[CODIGO] = 'A10'", {}, {1}},
        {"", {}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        t.SetFiltered(false);
        t.SetFilterOptions(c.options);
        t.SetFilter(c.filter);
        t.SetFiltered(true);
        EXPECT_EQ(Ids(), c.ids) << c.filter;
    }
    // A text compares with a number as a number, as the import's item filter does.
    t.SetFilter("ID = '2'");
    EXPECT_EQ(Ids(), std::vector<int>{2});
    // OnFilterRecord applies together with the text; errors name the problem.
    t.SetFilter("ID > 1");
    t.OnFilterRecord = [](TDataSet* d, bool& accept) { accept = d->FieldByName("ID")->AsInteger() != 3; };
    t.SetFiltered(true);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 4}));
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_THROW(t.SetFilter("NOME = "), EDatabaseError);
    EXPECT_THROW(t.SetFilter("XYZ = 1"), EDatabaseError);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 4}));  // the former filter stays
    // A posted row that leaves the filter disappears.
    t.First();
    t.Edit();
    t.FieldByName("ID")->SetAsInteger(0);
    t.Post();
    EXPECT_EQ(Ids(), std::vector<int>{4});
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 4);
}

TEST(MemTable, CalculatedAndLookupFields) {
    TFDMemTable units;
    units.FieldDefs.Add("SIGLA", ftString, 3);
    units.FieldDefs.Add("DESCRICAO", ftString, 20);
    units.CreateDataSet();
    units.AppendRecord({"KG", "Quilograma"});
    units.AppendRecord({"UN", "Unidade"});

    TRxMemoryData items;
    new TFloatField(&items, "QTDE");
    new TFloatField(&items, "PRECO");
    new TStringField(&items, "UNIDADE", 3);
    TField* total = new TFloatField(&items, "TOTAL", 0, fkCalculated);
    TField* desc = new TStringField(&items, "DESC_UNIDADE", 20, fkLookup);
    desc->LookupDataSet = &units;
    desc->KeyFields = "UNIDADE";
    desc->LookupKeyFields = "SIGLA";
    desc->LookupResultField = "DESCRICAO";
    int calcs = 0;
    items.OnCalcFields = [&](TDataSet* d) {
        ++calcs;
        EXPECT_EQ(d->State(), dsCalcFields);
        d->FieldByName("TOTAL")->SetAsFloat(d->FieldByName("QTDE")->AsFloat() * d->FieldByName("PRECO")->AsFloat());
    };
    items.Open();
    items.Append();
    items.FieldByName("QTDE")->SetAsFloat(2);
    items.FieldByName("PRECO")->SetAsFloat(3.5);
    EXPECT_DOUBLE_EQ(total->AsFloat(), 7);  // recalculated while typing
    items.FieldByName("UNIDADE")->SetAsString("UN");
    EXPECT_EQ(desc->AsString(), "Unidade");
    items.Post();
    EXPECT_DOUBLE_EQ(total->AsFloat(), 7);
    EXPECT_EQ(desc->AsString(), "Unidade");
    EXPECT_GT(calcs, 0);
    // A data field cannot be written from OnCalcFields.
    items.OnCalcFields = [](TDataSet* d) { d->FieldByName("QTDE")->SetAsFloat(1); };
    items.Edit();
    EXPECT_THROW(items.FieldByName("PRECO")->SetAsFloat(1), EDatabaseError);
    items.Cancel();
    // Persistent fields stay after closing; the rows go.
    items.Close();
    EXPECT_EQ(items.FieldCount(), 5);
    items.OnCalcFields = nullptr;
    items.Open();
    EXPECT_TRUE(items.IsEmpty());
}

// Fields are found by name in any case, in short lists and in long ones (a screen's items
// query), also after a field was renamed or the table opened again with other columns.
TEST(MemTable, FieldsAreFoundByNameInAnyCase) {
    for (int count : {5, 40}) {
        TRxMemoryData t;
        for (int i = 0; i < count; ++i) t.FieldDefs.Add("COLUNA_" + std::to_string(i), ftInteger);
        t.FieldDefs.Add("Valor_Total", ftFloat);
        // alike at both ends and in length, apart in the middle only
        t.FieldDefs.Add("ALIQUOTA_X_PERCENTUAL", ftFloat);
        t.FieldDefs.Add("ALIQUOTA_Y_PERCENTUAL", ftFloat);
        t.Open();
        struct Case {
            const char* name;
            int position;  // -1: none
        } cases[] = {{"COLUNA_0", 0},  {"coluna_3", 3},      {"Coluna_4", 4}, {"VALOR_TOTAL", count},
                     {"valor_total", count}, {"VALOR_TOTA", -1}, {"COLUNA_", -1}, {"", -1},
                     {"aliquota_y_percentual", count + 2}, {"Aliquota_X_Percentual", count + 1},
                     {"ALIQUOTA_Z_PERCENTUAL", -1}};
        for (const Case& c : cases) {
            TField* f = t.FindField(c.name);
            if (c.position < 0) EXPECT_EQ(f, nullptr) << count << " " << c.name;
            else EXPECT_EQ(f, t.Fields[c.position]) << count << " " << c.name;
        }
        t.FieldByName("COLUNA_2")->FieldName = "RENOMEADA";
        EXPECT_EQ(t.FindField("renomeada"), t.Fields[2]) << count;
        EXPECT_EQ(t.FindField("COLUNA_2"), nullptr) << count;
        t.Close();
        t.FieldDefs.Clear();
        for (int i = 0; i < count; ++i) t.FieldDefs.Add("OUTRA_" + std::to_string(i), ftString, 5);
        t.Open();
        EXPECT_EQ(t.FindField("COLUNA_0"), nullptr) << count;
        EXPECT_EQ(t.FindField("outra_1"), t.Fields[1]) << count;
    }
}

// A long list that grows one field at a time, or loses one in the middle, finds each field
// it holds and none it lost, each at its place.
TEST(MemTable, FieldsAreFoundWhileTheListGrowsAndShrinks) {
    TRxMemoryData t;
    std::vector<TField*> added;
    for (int i = 0; i < 60; ++i) {
        added.push_back(new TFloatField(&t, "F" + std::to_string(i)));
        for (int j = 0; j <= i; j += 7) ASSERT_EQ(t.FindField("f" + std::to_string(j)), added[j]) << i << " " << j;
        ASSERT_EQ(t.FindField("F" + std::to_string(i + 1)), nullptr) << i;
    }
    for (int i = 0; i < 60; ++i) ASSERT_EQ(added[i]->Index(), i);
    delete added[30];
    EXPECT_EQ(t.FindField("F30"), nullptr);
    EXPECT_EQ(t.FindField("F59"), added[59]);
    // each field's place is where it is now, not where it was last asked
    EXPECT_EQ(added[29]->Index(), 29);
    EXPECT_EQ(added[31]->Index(), 30);
    EXPECT_EQ(added[59]->Index(), 58);
    EXPECT_EQ(added[59]->FieldNo(), 59);
    TField* novo = new TFloatField(&t, "F30");
    EXPECT_EQ(t.FindField("f30"), novo);
    EXPECT_EQ(t.FindField("F31"), added[31]);
    EXPECT_EQ(t.FieldCount(), 60);
    EXPECT_EQ(novo->Index(), 59);
    added[0]->SetDataSet(nullptr);
    EXPECT_EQ(added[0]->Index(), -1);
    EXPECT_EQ(added[1]->Index(), 0);
    EXPECT_EQ(novo->Index(), 58);
    added[0]->SetDataSet(&t);
    EXPECT_EQ(added[0]->Index(), 59);
    EXPECT_EQ(added[1]->Index(), 0);
}

TEST(MemTable, Sorting) {
    TRxMemoryData rx;
    rx.FieldDefs.Add("P", ftString, 10);
    rx.FieldDefs.Add("G", ftString, 10);
    rx.FieldDefs.Add("N", ftInteger);
    rx.Open();
    rx.AppendRecord({"b", "", 1});
    rx.AppendRecord({"A", "S", 2});
    rx.AppendRecord({"a", "", 3});
    rx.AppendRecord({"B", "", 4});
    auto order = [](TDataSet& d) {
        std::string s;
        for (d.First(); !d.Eof(); d.Next()) s += d.FieldByName("N")->AsString();
        return s;
    };
    rx.SortOnFields("P; G");  // case-insensitive; equal keys keep their order
    EXPECT_EQ(order(rx), "3214");
    rx.SortOnFields("N", true, true);
    EXPECT_EQ(order(rx), "4321");
    rx.AppendRecord({"c", "", 5});  // added rows are not sorted in
    EXPECT_EQ(order(rx), "43215");

    TFDMemTable fd;
    fd.FieldDefs.Assign(rx.FieldDefs);
    fd.SetIndexFieldNames("N:D");
    fd.CreateDataSet();
    fd.AppendRecord({"x", "", 1});
    fd.AppendRecord({"y", "", 3});
    fd.AppendRecord({"z", "", 2});
    EXPECT_EQ(order(fd), "321");
    fd.First();
    fd.Edit();
    fd.FieldByName("N")->SetAsInteger(0);
    fd.Post();
    EXPECT_EQ(order(fd), "210");
    fd.EmptyDataSet();
    EXPECT_TRUE(fd.IsEmpty());
    EXPECT_TRUE(fd.Eof() && fd.Bof());
}

TEST_F(Products, BookmarksAndNavigation) {
    t.SetRecNo(3);
    TBookmark bm = t.GetBookmark();
    t.First();
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.MoveBy(10), 3);
    EXPECT_TRUE(t.Eof());
    t.GotoBookmark(bm);
    EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 3);
    t.Delete();
    EXPECT_FALSE(t.BookmarkValid(bm));
    EXPECT_THROW(t.GotoBookmark(bm), EDatabaseError);
    t.Close();
    EXPECT_THROW(t.First(), EDatabaseError);
    EXPECT_THROW(t.FieldByName("ID"), EDatabaseError);  // dynamic fields go with the rows
}

// A data-aware control as the UI layer builds one.
class RecordingLink : public TDataLink {
public:
    std::vector<std::string> events;

protected:
    void ActiveChanged() override { events.push_back(Active() ? "active" : "inactive"); }
    void EditingChanged() override { events.push_back(Editing() ? "editing" : "browsing"); }
    void DataSetChanged() override { events.push_back("dataset"); }
    void DataSetScrolled(int) override { events.push_back("scrolled"); }
    void RecordChanged(TField* f) override { events.push_back(f ? "field:" + f->FieldName : "record"); }
    void UpdateData() override { events.push_back("update"); }
};

// A control that hears a change and lets go of others bound to the same source: a freed one
// is never told (it is gone), one moved to another source no longer hears this one.
TEST_F(Products, ALinkThatLeavesWhileOthersHearIsNotTold) {
    struct Solta : RecordingLink {
        std::unique_ptr<RecordingLink>* livre = nullptr;
        RecordingLink* muda = nullptr;
        TDataSource* outra = nullptr;
        void RecordChanged(TField* f) override {
            RecordingLink::RecordChanged(f);
            livre->reset();
            muda->SetDataSource(outra);
        }
    };
    TDataSource ds, outra;
    ds.SetDataSet(&t);
    Solta primeira;
    auto segunda = std::make_unique<RecordingLink>();
    RecordingLink terceira, quarta;
    for (TDataLink* l : std::initializer_list<TDataLink*>{&primeira, segunda.get(), &terceira, &quarta}) l->SetDataSource(&ds);
    primeira.livre = &segunda;
    primeira.muda = &terceira;
    primeira.outra = &outra;
    terceira.events.clear();
    quarta.events.clear();
    t.Edit();
    t.FieldByName("NOME")->SetAsString("Y");
    EXPECT_EQ(segunda, nullptr);
    // The edit's record change already moved the third: it heard neither that nor the field.
    EXPECT_EQ(terceira.events, (Strings{"editing", "inactive", "browsing"}));
    EXPECT_EQ(quarta.events, (Strings{"editing", "record", "field:NOME"}));
    t.Cancel();
}

TEST_F(Products, DataSourceAndLinks) {
    TDataSource ds;
    RecordingLink link;
    std::vector<std::string> src;
    ds.OnStateChange = [&](TObject*) { src.push_back(std::string("state:") + std::to_string(ds.State())); };
    ds.OnDataChange = [&](TObject*, TField* f) { src.push_back(f ? "data:" + f->FieldName : "data"); };
    link.SetDataSource(&ds);
    ds.SetDataSet(&t);
    EXPECT_TRUE(link.Active());
    link.events.clear();
    src.clear();

    ASSERT_TRUE(link.Edit());  // AutoEdit puts the dataset in edit
    t.FieldByName("NOME")->SetAsString("X");
    t.Post();
    t.Next();
    EXPECT_EQ(link.events, (Strings{"editing", "record", "field:NOME", "update", "browsing", "dataset", "scrolled"}));
    EXPECT_EQ(src, (Strings{"state:2", "data", "data:NOME", "state:1", "data", "data"}));

    // While controls are disabled nothing is heard; enabling sends one dataset change.
    link.events.clear();
    t.DisableControls();
    EXPECT_TRUE(t.ControlsDisabled());
    for (t.First(); !t.Eof(); t.Next()) {
    }
    t.EnableControls();
    EXPECT_EQ(link.events, Strings{"dataset"});

    // Freeing the dataset first leaves the source and its links without it.
    auto* other = new TRxMemoryData();
    other->FieldDefs.Add("X", ftInteger);
    other->Open();
    ds.SetDataSet(other);
    other->Free();
    EXPECT_EQ(ds.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
}

// A field link hears the changes of its own field alone, named in any case, also after the
// field was renamed; a link to a name the dataset lacks hears none.
TEST_F(Products, AFieldLinkHearsItsOwnField) {
    TDataSource ds;
    ds.SetDataSet(&t);
    struct Case {
        const char* linked;
        const char* changed;
        bool heard;
    } cases[] = {{"NOME", "NOME", true}, {"nome", "NOME", true}, {"NOME", "VALOR", false},
                 {"VALOR", "VALOR", true}, {"NOM", "NOME", false}, {"NADA", "NOME", false}};
    for (const Case& c : cases) {
        TFieldDataLink link;
        link.FieldName = c.linked;
        int heard = 0;
        link.OnDataChange = [&](TObject*) { ++heard; };
        link.SetDataSource(&ds);
        t.Edit();
        heard = 0;
        t.FieldByName(c.changed)->SetAsString("1");
        EXPECT_EQ(heard > 0, c.heard) << c.linked << " / " << c.changed;
        t.Cancel();
        EXPECT_EQ(link.Field(), t.FindField(c.linked)) << c.linked;
    }
    TFieldDataLink link;
    link.FieldName = "Apelido";
    int heard = 0;
    link.OnDataChange = [&](TObject*) { ++heard; };
    link.SetDataSource(&ds);
    t.FieldByName("NOME")->FieldName = "APELIDO";
    t.Edit();
    heard = 0;
    t.FieldByName("APELIDO")->SetAsString("x");
    EXPECT_GT(heard, 0);
    t.Cancel();
}

// A change reaches every link on the source, few or many, but not one that an earlier link's
// handler took off the source during the same change.
TEST_F(Products, AChangeReachesTheLinksStillOnTheSource) {
    for (int count : {3, 12}) {
        TDataSource ds;
        ds.SetDataSet(&t);
        std::vector<std::unique_ptr<TFieldDataLink>> links;
        std::vector<int> heard(static_cast<std::size_t>(count), 0);
        for (int i = 0; i < count; ++i) {
            links.push_back(std::make_unique<TFieldDataLink>());
            links.back()->FieldName = "NOME";
            links.back()->SetDataSource(&ds);
        }
        for (int i = 0; i < count; ++i)
            links[static_cast<std::size_t>(i)]->OnDataChange = [&, i](TObject*) {
                ++heard[static_cast<std::size_t>(i)];
                if (i == 0) links[1]->SetDataSource(nullptr);
            };
        t.Edit();
        std::fill(heard.begin(), heard.end(), 0);
        t.FieldByName("NOME")->SetAsString("Novo");
        t.Cancel();
        EXPECT_GT(heard[0], 0) << count;
        EXPECT_EQ(heard[1], 0) << count;
        for (int i = 2; i < count; ++i) EXPECT_EQ(heard[static_cast<std::size_t>(i)], heard[0]) << count << " links, link " << i;
    }
}

}  // namespace

// Names are compared word by word: every length up to three words, a byte changed anywhere
// (first, inside a word, in the last word's overlap) or one byte more tells them apart.
TEST(DataSetNames, SameBytesSeesEveryByte) {
    for (std::size_t n = 0; n <= 24; ++n) {
        std::string a;
        for (std::size_t i = 0; i < n; ++i) a += static_cast<char>('A' + i);
        std::string b = a;
        EXPECT_TRUE(vs::data::SameBytes(a, b)) << n;
        EXPECT_FALSE(vs::data::SameBytes(a, b + 'Z')) << n;
        for (std::size_t i = 0; i < n; ++i) {
            std::string c = a;
            c[i] = static_cast<char>(c[i] ^ 0x20);  // the same letter in the other case
            EXPECT_FALSE(vs::data::SameBytes(a, c)) << n << " at " << i;
        }
    }
}
