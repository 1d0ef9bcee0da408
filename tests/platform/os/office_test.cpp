// Office models: placeholders replaced in the document's XML (split over runs, case ignored,
// values escaped, unknown ones kept), the archive rebuilt with its other parts as they were.

#include "platform/os/Office.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/Zip.h"

namespace {

TEST(Office, PlaceholdersAreReplacedInTheXml) {
    // NOME is a prefix of NOME_COMPLETO, so a name has to be matched up to its closing marks. The
    // ampersand and angle brackets in the first value must come out as entities, or the document
    // would stop being well-formed XML.
    const vs::os::ValoresModelo v = {{"NOME", "Ana & Cia <Ltda>"}, {"CIDADE", "Bagé"}, {"NOME_COMPLETO", "X"}};
    struct Caso {
        const char *xml, *esperado;
    } casos[] = {
        {"<p>&lt;&lt;NOME&gt;&gt;</p>", "<p>Ana &amp; Cia &lt;Ltda&gt;</p>"},
        {"<p>de &lt;&lt;cidade>>, &lt;&lt;CIDADE&gt;&gt;.</p>", "<p>de Bagé, Bagé.</p>"},
        {"<p>&lt;&lt;NO<span b=\"1\">ME&gt;</span>&gt;!</p>", "<p>Ana &amp; Cia &lt;Ltda&gt;<span b=\"1\"></span>!</p>"},
        {"<p>&lt;&lt;NOME_COMPLETO&gt;&gt;x&lt;&lt;OUTRO&gt;&gt;</p>", "<p>Xx&lt;&lt;OUTRO&gt;&gt;</p>"},
        {"<p a=\"&lt;&lt;NOME&gt;&gt;\">&lt;</p>", "<p a=\"&lt;&lt;NOME&gt;&gt;\">&lt;</p>"},
    };
    // When tags split a placeholder, the value goes where the placeholder began and the tags stay:
    // the span ends up empty after the name. A placeholder inside an attribute is left as it was.
    for (const Caso& c : casos) EXPECT_EQ(vs::os::SubstituiMarcadores(c.xml, v), c.esperado) << c.xml;
}

TEST(Office, ModelFileIsRebuiltWithItsOtherParts) {
    auto dir = std::filesystem::temp_directory_path() / ("vs_office_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string modelo = (dir / "m.odt").string(), saida = (dir / "s.odt").string();
    {
        vs::os::ZipWriter w(modelo);
        // OpenDocument packages keep this entry first and uncompressed, so the rebuild has to
        // preserve entry order.
        w.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
        w.Add("content.xml", "<t>&lt;&lt;NOME&gt;&gt;</t>");
        // The same placeholder under a picture name must survive, which shows that not every part
        // is searched.
        w.Add("Pictures/a.png", "&lt;&lt;NOME&gt;&gt;");
        w.Close();
    }
    vs::os::PreencheModeloOffice(modelo, saida, {{"NOME", "Ana"}});
    vs::os::ZipReader r(saida);
    EXPECT_EQ(r.Entries().front(), "mimetype");
    EXPECT_EQ(r.Read("content.xml"), "<t>Ana</t>");
    EXPECT_EQ(r.Read("Pictures/a.png"), "&lt;&lt;NOME&gt;&gt;");
    {
        // The model is overwritten by an archive with no document XML, and that must raise an
        // error.
        vs::os::ZipWriter w(modelo);
        w.Add("x.txt", "nada");
        w.Close();
    }
    EXPECT_THROW(vs::os::PreencheModeloOffice(modelo, saida, {}), EOfficeError);
    std::filesystem::remove_all(dir);
}

}  // namespace
