/*
 * Checks a string list through its public interface, with lists built afresh inside each test.
 * Text goes in whole or line by line, and the tests compare the lines, the text joined again, the
 * change notices and the saved file. A recurring pattern is to set a text and make one particular
 * call the first to touch its lines, because the list may still hold the text unsplit at that
 * point. The file test writes to one fixed name in the temporary directory and removes it before
 * its last check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/rtl/Classes.h"

namespace {

TEST(RtlStringList, TextSplitsEveryLineBreakAndJoinsWithCrLf) {
    TStringList l;
    l.SetText("a\r\nb\nc\rd");
    // CR LF, a lone LF and a lone CR each count as one break. Joining then writes a break after
    // the last line too, although "d" had none in the input.
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
    // A final break closes its line and opens no further one: this text is "x" and one empty line,
    // so the count is 2, not 3.
    l.SetText("x\r\n\r\n");
    EXPECT_EQ(l.Count(), 2);
    l.SetText("");
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Text(), "");
    struct Caso {
        const char* texto;
        std::vector<std::string> linhas;
    } casos[] = {
        {"a\n\rb", {"a", "", "b"}},      // LF then CR are two breaks
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\nSELECT *\r\n  FROM X\nWHERE 1 = 1", {"", "SELECT *", "  FROM X", "WHERE 1 = 1"}},
        {"sem quebra", {"sem quebra"}},
    };
    // CR and LF pair up only in that order. In "a\r\r\nb" the first CR stands alone and the second
    // joins the LF, leaving one empty line between a and b.
    for (const Caso& c : casos) {
        l.SetText(c.texto);
        EXPECT_EQ(l.ToVector(), c.linhas) << c.texto;
    }
    // A long text, its breaks counted across many blocks, over a short list and a long one.
    std::string longo;
    std::vector<std::string> linhas;
    for (int i = 0; i < 700; ++i) {
        linhas.push_back(i % 3 ? "  AND C" + std::to_string(i) + " = :P" : "");
        // Lines with an even index end in CR LF and odd ones in LF, and each third line is empty,
        // so breaks of both kinds also meet back to back. The text ends in a break and must give
        // exactly 700 lines.
        longo += linhas.back() + (i % 2 ? "\n" : "\r\n");
    }
    for (int vez = 0; vez < 2; ++vez) {
        l.SetText(longo);
        EXPECT_EQ(l.ToVector(), linhas);
    }
    // A sorted list sorts the lines it is given.
    TStringList ordenada;
    ordenada.SetSorted(true);
    ordenada.SetText("c\nA\nb");
    EXPECT_EQ(ordenada.ToVector(), (std::vector<std::string>{"A", "b", "c"}));
}

// Text set over a list that holds lines and objects replaces them all: no object and no
// line of the old text is left, and whoever listens hears one change.
TEST(RtlStringList, TextSetOverHeldLinesLeavesNothingOfThem) {
    TObject o;
    TStringList l;
    l.AddObject("SELECT A, B, C, D, E, F FROM KODRU_MAT.NOTA_ENTRADA", &o);
    l.AddObject("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQ", &o);
    l.AddObject("ORDER BY 1", &o);
    int changes = 0;
    l.OnChange = [&](TStringList*) { ++changes; };
    l.SetText("SELECT X\nFROM DUAL");
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"SELECT X", "FROM DUAL"}));
    EXPECT_EQ(l.Objects(0), nullptr);
    EXPECT_EQ(l.Objects(1), nullptr);
    // Dropping three lines and adding two is heard once. The AddObject calls ran before the
    // handler was attached, so they are not in this count.
    EXPECT_EQ(changes, 1);
    l.SetText("A\nB\nC\nD");
    EXPECT_EQ(l.Text(), "A\r\nB\r\nC\r\nD\r\n");
    l.SetText("E");
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"E"}));
    // One notice for each of the two later SetText calls, 1 + 2 = 3. Reading Text or ToVector in
    // between adds none.
    EXPECT_EQ(changes, 3);
}

// A text set is read back whole before any line of it is looked at: it must read as its lines
// would, and every way into the lines must find them.
TEST(RtlStringList, ATextSetReadsAndEditsAsItsLines) {
    // (CRs alone make more lines than the text has LFs, and a long line break more room)
    for (const char* texto : {"a\n\rb", "a\r\r\nb", "\n", "x\r\n\r\n", "sem quebra", "\r\nSELECT *\r\n  FROM X\nWHERE 1 = 1",
                              "\r\r\r\r\r\r\r\r\r", "a\rb\rc\rd\re\nf\rg", "x\n\ny", "a\n", "\n\n", ""}) {
        TStringList inteira, linhas;
        inteira.SetText(texto);
        linhas.SetText(texto);
        (void)linhas.Count();  // split first
        EXPECT_EQ(inteira.Text(), linhas.Text()) << texto;
        // The break changes after Text has already been read, so a result joined with the earlier
        // break must not come back. The second break is longer than those in the texts, and the
        // empty one runs the lines together.
        for (const char* quebra : {"\n", "<br/>\r\n", ""}) {
            inteira.LineBreak = quebra;
            linhas.LineBreak = quebra;
            EXPECT_EQ(inteira.Text(), linhas.Text()) << texto << " / " << quebra;
        }
    }
    {
        // LF breaks alone, as the code writes a query's text, read with CR LF after each line.
        std::string longa, longaLida;
        for (int i = 0; i < 300; ++i) {
            longa += "linha " + std::to_string(i) + (i % 7 ? "\n" : "\n\n");
            longaLida += "linha " + std::to_string(i) + (i % 7 ? "\r\n" : "\r\n\r\n");
        }
        // An ending break is not doubled: "a\n" reads back with one CR LF, while a text ending in
        // "fim" gains the one it lacks.
        const std::pair<std::string, std::string> casos[] = {
            {"SELECT *\n  FROM X\nWHERE 1 = 1", "SELECT *\r\n  FROM X\r\nWHERE 1 = 1\r\n"},
            {"a\n", "a\r\n"},
            {"\n\n", "\r\n\r\n"},
            {"", ""},
            {"x\n\ny", "x\r\n\r\ny\r\n"},
            {longa, longaLida},
            {longa + "fim", longaLida + "fim\r\n"}};
        for (const auto& [texto, lido] : casos) {
            TStringList l;
            l.SetText(texto);
            EXPECT_EQ(l.Text(), lido) << texto;
        }
    }
    {
        TStringList l;
        // LineBreak governs joining, not splitting: with "<br/>" set beforehand, the CRs still
        // divide the text into three lines.
        l.LineBreak = "<br/>";
        l.SetText("a\rb\rc");
        EXPECT_EQ(l.Text(), "a<br/>b<br/>c<br/>");
    }
    const std::vector<std::pair<const char*, std::function<void(TStringList&)>>> leituras = {
        {"Add", [](TStringList& l) { l.Add("c"); }},
        {"Insert", [](TStringList& l) { l.Insert(0, "c"); }},
        {"Delete", [](TStringList& l) { l.Delete(0); }},
        {"Put", [](TStringList& l) { l.Put(1, "c"); }},
        {"Clear", [](TStringList& l) { l.Clear(); }},
        {"SetValues", [](TStringList& l) { l.SetValues("b", "2"); }},
        {"Sorted", [](TStringList& l) { l.SetSorted(true); }},
    };
    // SetValues finds "B=1" by "b" and rewrites the line with the name as given, hence "b=2".
    // Sorting ignores case, so "a" precedes "B=1", where byte order would put the capital first.
    const std::map<std::string, std::vector<std::string>> esperado = {
        {"Add", {"B=1", "a", "c"}},  {"Insert", {"c", "B=1", "a"}}, {"Delete", {"a"}},
        {"Put", {"B=1", "c"}},       {"Clear", {}},                 {"SetValues", {"b=2", "a"}},
        {"Sorted", {"a", "B=1"}},
    };
    for (const auto& [nome, edita] : leituras) {
        TStringList l;
        l.SetText("B=1\na");
        // The edit is the first call after SetText, so it has to work on the split lines without
        // an earlier read having prepared them.
        edita(l);
        // Looking up with at() throws for a name that has no expected entry, so an edit added to
        // one table alone fails here.
        EXPECT_EQ(l.ToVector(), esperado.at(nome)) << nome;
    }
    TStringList l;
    l.SetText("B=1\r\na");
    EXPECT_EQ(l.IndexOf("A"), 1);
    EXPECT_EQ(l.Values("b"), "1");
    EXPECT_EQ(l.CommaText(), "B=1,a");
    std::vector<std::string> vistos;
    for (const std::string& s : l) vistos.push_back(s);
    EXPECT_EQ(vistos, (std::vector<std::string>{"B=1", "a"}));
    // Copies and assignments take the text over, and stay apart from it afterwards.
    TStringList fonte;
    fonte.SetText("x\ny");
    TStringList copia(fonte), atribuida, ordenada;
    // A line already held, to show that Assign replaces the content instead of adding to it.
    atribuida.Add("velha");
    atribuida.Assign(fonte);
    ordenada.SetSorted(true);
    ordenada.Assign(fonte);
    // Edited only after the copies were taken: if they still shared the text with the source, "z"
    // would show up in them.
    fonte.Put(0, "z");
    for (TStringList* c : {&copia, &atribuida}) EXPECT_EQ(c->Text(), "x\r\ny\r\n");
    EXPECT_EQ(ordenada.ToVector(), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(copia.Equals(atribuida));
    EXPECT_FALSE(copia.Equals(fonte));
}

TEST(RtlStringList, CommaAndDelimitedText) {
    struct Case { const char* in; std::vector<std::string> items; const char* out; };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}, "a,b,c"},
        {"a, \"b c\",,d e", {"a", "b c", "", "d", "e"}, "a,\"b c\",,d,e"},  // blanks split too
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x"},
        {"a,", {"a", ""}, "a,"},
        {"\"\"", {""}, "\"\""},
        {"", {}, ""},
    };
    // Writing is not the exact reverse of reading: blanks that split on the way in come out as
    // commas. A list with one empty item is written as a pair of quotes, which keeps it apart from
    // a list with no items.
    for (const auto& c : cases) {
        TStringList l;
        l.SetCommaText(c.in);
        EXPECT_EQ(l.ToVector(), c.items) << c.in;
        EXPECT_EQ(l.CommaText(), c.out) << c.in;
    }
    TStringList l;
    l.Delimiter = ';';
    // With the strict setting blanks no longer split, so "NOME COMPLETO" stays one item and " x"
    // keeps its leading blank. When writing, only the item that contains the delimiter needs
    // quotes.
    l.StrictDelimiter = true;
    l.SetDelimitedText("NOME COMPLETO; x;\"a;b\"");
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"NOME COMPLETO", " x", "a;b"}));
    EXPECT_EQ(l.DelimitedText(), "NOME COMPLETO; x;\"a;b\"");
    // The quote character applies when the text is built, so the same items come out with the new
    // one without being set again.
    l.QuoteChar = '\'';
    EXPECT_EQ(l.DelimitedText(), "NOME COMPLETO; x;'a;b'");
}

TEST(RtlStringList, NameValuePairsIgnoreCase) {
    TStringList p;
    p.SetValues("SERVER NAME", "erp");
    p.SetValues("PASSWORD", "x=y");
    // A line without '=' stays in the list but has neither name nor value, so both look-ups give
    // an empty string.
    p.Add("LINHA SEM PAR");
    EXPECT_EQ(p.Values("server name"), "erp");
    EXPECT_EQ(p.Values("PASSWORD"), "x=y");  // the first '=' splits
    EXPECT_EQ(p.Values("LINHA SEM PAR"), "");
    EXPECT_EQ(p.Names(1), "PASSWORD");
    EXPECT_EQ(p.Names(2), "");
    EXPECT_EQ(p.ValueFromIndex(0), "erp");
    // The name is matched without regard to case and the line is replaced where it stands, at
    // index 0, taking the spelling passed here.
    p.SetValues("server name", "outro");
    EXPECT_EQ(p.Strings(0), "server name=outro");
    p.SetValues("PASSWORD", "");  // an empty value removes the pair
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.IndexOfName("password"), -1);
    // Removing the pair at index 1 moved this line down from 2.
    EXPECT_EQ(p.IndexOf("linha sem par"), 1);
}

TEST(RtlStringList, SortedListsAndDuplicates) {
    TStringList l;
    for (const char* s : {"banana", "Ábaco", "cereja", "abacate"}) l.Add(s);
    l.SetSorted(true);
    // An accented letter sorts beside its plain one. Plain byte order would put "Ábaco" last,
    // since its first UTF-8 byte is above the ASCII letters.
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"abacate", "Ábaco", "banana", "cereja"}));
    EXPECT_EQ(l.Add("BANANA"), 2);  // dupIgnore: the index of the one already there
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.Add("damasco"), 4);
    EXPECT_EQ(l.IndexOf("CEREJA"), 3);
    int at = -1;
    // On a miss, Find still reports where the text would go: "b" falls after "Ábaco" at 1 and
    // before "banana", so 2.
    EXPECT_FALSE(l.Find("b", at));
    EXPECT_EQ(at, 2);
    // A sorted list chooses positions itself, so inserting at a given index is refused.
    EXPECT_THROW(l.Insert(0, "x"), EStringListError);
    l.Duplicates = dupError;
    EXPECT_THROW(l.Add("banana"), EStringListError);
    l.Duplicates = dupAccept;
    l.Add("banana");
    // Five different words and the second "banana". The refused Insert and Add left nothing
    // behind.
    EXPECT_EQ(l.Count(), 6);
    l.SetCaseSensitive(true);
    l.Duplicates = dupIgnore;
    EXPECT_EQ(l.IndexOf("BANANA"), -1);
}

TEST(RtlStringList, EditingObjectsAndBounds) {
    struct Tag : TObject { int n; explicit Tag(int v) : n(v) {} };
    Tag one(1), two(2);
    TStringList l;
    int changes = 0;
    l.OnChange = [&](TStringList*) { ++changes; };
    l.AddObject("um", &one);
    l.AddObject("dois", &two);
    l.Insert(0, "zero");
    EXPECT_EQ(l.Objects(1), &one);
    EXPECT_EQ(l.IndexOfObject(&two), 2);
    // From zero, um, dois the exchange gives dois, um, zero, and the move then gives um, dois,
    // zero. Each object travels with its string, so index 1 holds the one numbered 2.
    l.Exchange(0, 2);
    l.Move(0, 1);
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"um", "dois", "zero"}));
    EXPECT_EQ(static_cast<Tag*>(l.Objects(1))->n, 2);
    l.Delete(0);
    l.Put(0, "DOIS");
    EXPECT_EQ(l[0], "DOIS");
    // Two AddObject calls, then Insert, Exchange, Move, Delete and Put, one notice each.
    EXPECT_EQ(changes, 7);
    l.BeginUpdate();
    l.Add("a");
    l.Add("b");
    l.EndUpdate();
    // The two Adds between BeginUpdate and EndUpdate are heard as a single change, 7 + 1.
    EXPECT_EQ(changes, 8);
    // The list holds four lines here, so 4 is the first index past the end.
    EXPECT_THROW(l.Strings(4), EStringListError);
    EXPECT_THROW(l.Delete(-1), EStringListError);
    TStringList copy;
    copy.Assign(l);
    EXPECT_TRUE(copy.Equals(l));
    std::string joined;
    for (const auto& s : copy) joined += s + "|";
    EXPECT_EQ(joined, "DOIS|zero|a|b|");
}

// Every edit of the strings or objects moves the change count, inside BeginUpdate too.
// A text built for the call is taken whole instead of copied: it must read, split, edit and be
// heard exactly as the same text given as a view, over whatever the list held before.
TEST(RtlStringList, ATextHandedOverReadsAsTheSameTextGiven) {
    TObject o;
    struct Caso {
        const char* texto;
        std::vector<std::string> linhas;
    } casos[] = {
        {"SELECT 1 FROM DUAL", {"SELECT 1 FROM DUAL"}},
        {"a\nb\nc\nd\ne\nf", {"a", "b", "c", "d", "e", "f"}},  // each LF widened to CR LF
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\n", {""}},
        {"", {}},
    };
    for (const Caso& c : casos) {
        for (bool ordenada : {false, true}) {
            TStringList dada, vista;
            for (TStringList* l : {&dada, &vista}) {
                // Both lists start with a line and an object, so anything SetText failed to clear
                // would show up below.
                l->AddObject("velha", &o);
                l->SetSorted(ordenada);
            }
            int ouvidas = 0;
            dada.OnChange = [&](TStringList*) { ++ouvidas; };
            const std::uint64_t antes = dada.ChangeCount();
            // A temporary string here and a view on the next line select the two ways of giving
            // the text. The rest of the loop holds them to the same outcome.
            dada.SetText(std::string(c.texto));
            vista.SetText(std::string_view(c.texto));
            EXPECT_EQ(ouvidas, 1) << c.texto;
            EXPECT_NE(dada.ChangeCount(), antes) << c.texto;
            EXPECT_EQ(dada.Text(), vista.Text()) << c.texto;
            std::vector<std::string> esperadas = c.linhas;
            // Byte order serves as the expected order because the cases with several lines hold
            // only lower-case letters and empty lines, where it agrees with the list's own order.
            if (ordenada) std::sort(esperadas.begin(), esperadas.end());
            EXPECT_EQ(dada.ToVector(), esperadas) << c.texto;
            std::string juntas;
            for (const std::string& s : esperadas) juntas += s + "\r\n";
            EXPECT_EQ(dada.Text(), juntas) << c.texto;
            for (int i = 0; i < dada.Count(); ++i) EXPECT_EQ(dada.Objects(i), nullptr) << c.texto;
            // "z" sorts after the lines used here, so it lands at the end of a sorted and an
            // unsorted list alike, and one expected text fits both.
            dada.Add("z");
            EXPECT_EQ(dada.Text(), juntas + "z\r\n") << c.texto;
        }
    }
}

TEST(RtlStringList, EveryEditMovesTheChangeCount) {
    TObject o;
    const std::vector<std::pair<const char*, std::function<void(TStringList&)>>> edits = {
        {"Put", [](TStringList& l) { l.Put(0, "x"); }},
        {"Add", [](TStringList& l) { l.Add("d"); }},
        {"Insert", [](TStringList& l) { l.Insert(1, "d"); }},
        {"Delete", [](TStringList& l) { l.Delete(2); }},
        {"Exchange", [](TStringList& l) { l.Exchange(0, 2); }},
        {"Move", [](TStringList& l) { l.Move(0, 2); }},
        {"Sort", [](TStringList& l) { l.Sort(); }},
        {"Clear", [](TStringList& l) { l.Clear(); }},
        {"SetText", [](TStringList& l) { l.SetText(""); }},
        {"SetText handed over", [](TStringList& l) { l.SetText(std::string("x\ny")); }},
        {"SetCommaText", [](TStringList& l) { l.SetCommaText("c,b,a"); }},
        {"SetValues", [](TStringList& l) { l.SetValues("c", "1"); }},
        {"SetObjects", [&o](TStringList& l) { l.SetObjects(1, &o); }},
        {"Assign", [](TStringList& l) {
             TStringList other;
             other.Add("c");
             l.Assign(other);
         }},
        {"Assign empty", [](TStringList& l) { l.Assign(TStringList()); }},
        {"operator=", [](TStringList& l) { l = TStringList(); }},
    };
    for (const auto& [name, edit] : edits) {
        TStringList l;
        l.SetCommaText("c,b,a");
        std::uint64_t before = l.ChangeCount();
        l.BeginUpdate();
        edit(l);
        // Compared before EndUpdate, so the count has to move with the edit itself, not with the
        // delayed notice. Only a difference is required, not a step of one.
        EXPECT_NE(l.ChangeCount(), before) << name;
        l.EndUpdate();
    }
    TStringList l;
    l.SetCommaText("c,b,a");
    std::uint64_t before = l.ChangeCount();
    (void)l.Text();
    (void)l.IndexOf("b");
    // Reading the text or searching the lines is not an edit and must leave the count alone.
    EXPECT_EQ(l.ChangeCount(), before);
}

TEST(RtlStringList, FilesAreWindows1252UnlessTheyCarryUtf8) {
    const std::string path = (std::filesystem::temp_directory_path() / "rtl_stringlist_test.txt").string();
    TStringList l;
    l.Add("Ação €");
    l.SaveToFile(path);
    // Opened as binary so that the CR LF and the single-byte characters are compared exactly as
    // they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each accented letter and the euro sign takes one byte in Windows-1252, where UTF-8 would
    // need two or three.
    EXPECT_EQ(bytes, "A\xE7\xE3o \x80\r\n");
    TStringList back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Strings(0), "Ação €");
    // Without a mark at the start, UTF-8 has to be recognised from the bytes themselves, and the
    // list must remember which of the two forms it read.
    for (TEncoding e : {TEncoding::UTF8, TEncoding::UTF8NoBOM}) {
        l.SaveToFile(path, e);
        back.LoadFromFile(path);
        EXPECT_EQ(back.ToVector(), l.ToVector());
        back.Add("mais");
        back.SaveToFile(path);  // written back in the encoding it was read in
        TStringList again;
        again.LoadFromFile(path);
        EXPECT_EQ(again.Encoding(), e);
        EXPECT_EQ(again.Strings(0), "Ação €");
    }
    // The file is deleted first, so the last load meets a missing path and must throw.
    std::remove(path.c_str());
    EXPECT_THROW(back.LoadFromFile(path), EFOpenError);
}

}  // namespace
