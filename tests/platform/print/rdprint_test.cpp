// The dot-matrix printer: cells placed and dropped, font marks, the set-up that abandons the
// report, and the three outputs (text, PDF, a CUPS queue).

#include "platform/print/RDprint.h"

#define POINTERHOLDER_TRANSITION 4
#include <gtest/gtest.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/ui/testing/GTestUI.h"

namespace {

class RDprint : public vs::ui::UiTest {
protected:
    std::string Temp(const std::string& nome) { return "/tmp/vs_rdprint_" + std::to_string(::getpid()) + "_" + nome; }
    static std::string Le(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    TRDprint rd;
};

TEST_F(RDprint, PlacesTextsInTheGridAndDropsCellsOutsideIt) {
    std::vector<std::string> fora;
    rd.OnErro = [&](int l, int c, const std::string& t) { fora.push_back(std::to_string(l) + "," + std::to_string(c) + ":" + t); };
    rd.TamanhoQteColunas = 20;
    rd.TamanhoQteLinhas = 5;
    rd.Abrir();
    rd.Imp(1, 1, "ABCDEFGHIJ");
    rd.Imp(1, 4, "xy");                          // overwrites cell by cell
    rd.ImpF(2, 18, "ção!", {TFonte::negrito});   // runs past the right edge: still placed
    rd.ImpF(3, 2, "12", {TFonte::negrito, TFonte::comp12});
    rd.Imp(7, 1, "beyond the page");             // below the page's lines: placed
    rd.Imp(1, 21, "drop");
    rd.Imp(0, 1, "drop");
    rd.Imp(1000, 1, "drop");
    rd.Novapagina();
    rd.Imp(2, 3, "p2");
    rd.Fechar();
    ASSERT_EQ(rd.Paginas().size(), 2u);
    EXPECT_EQ(rd.Paginas()[0].Texto(), (std::vector<std::string>{"ABCxyFGHIJ", "                 ção!", " 12", "", "", "",
                                                                 "beyond the page"}));
    EXPECT_EQ(rd.Paginas()[0].MarcasLinha(2), ".................NNNN");
    EXPECT_EQ(rd.Paginas()[0].MarcasLinha(3), ".cc");
    EXPECT_EQ(rd.Paginas()[1].Linha(2), "  p2");
    EXPECT_EQ(fora, (std::vector<std::string>{"1,21:drop", "0,1:drop", "1000,1:drop"}));
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    EXPECT_EQ(ui.PrintJobs()[0].Pages, 2);
}

TEST_F(RDprint, ACancelledSetupAbandonsTheReport) {
    rd.Abrir();
    rd.Imp(1, 1, "x");
    ui.ExpectPrintDialog().Cancel();
    EXPECT_FALSE(rd.Setup());
    rd.Imp(2, 1, "y");
    rd.Fechar();
    EXPECT_TRUE(rd.Abandonado());
    EXPECT_EQ(rd.Impressoes(), 0);
    EXPECT_TRUE(ui.PrintJobs().empty());
}

TEST_F(RDprint, WritesTextAndPdfBesideIt) {
    std::string txt = Temp("nota.txt"), pdf = Temp("nota.pdf");
    rd.SetSaida("txt+pdf:" + txt);
    rd.Copias = 2;
    rd.Abrir();
    rd.Imp(1, 3, "NOTA 123");
    rd.ImpF(2, 1, "XX", {TFonte::expandido});
    rd.Fechar();
    EXPECT_EQ(Le(txt), "  NOTA 123\nXX\n\f  NOTA 123\nXX\n");
    std::string bytes = Le(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("Courier"), std::string::npos);
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    EXPECT_EQ(ui.PrintJobs().back().Content, txt);  // the driver is told where it went
    EXPECT_EQ(ui.PrintJobs().back().Copies, 2);
    // One copy: the file holds the pages once.
    rd.Copias = 1;
    rd.Abrir();
    rd.Imp(1, 1, "NOTA 124");
    rd.Fechar();
    EXPECT_EQ(Le(txt), "NOTA 124\n");
    ASSERT_EQ(ui.PrintJobs().size(), 2u);
    EXPECT_EQ(ui.PrintJobs().back().Content, txt);
    EXPECT_EQ(ui.PrintJobs().back().Pages, 1);
    std::remove(txt.c_str());
    std::remove(pdf.c_str());
}

// Each PDF holds its own report alone, byte for byte the same whatever was saved before it in
// the process: a longer one with bold text, or one whose file could not be written.
TEST_F(RDprint, APdfIsTheSameWhateverWasSavedBefore) {
    const std::string pdf = Temp("mesma.pdf"), outro = Temp("outro.pdf");
    auto Nota = [&](const std::string& destino) {
        rd.SetSaida("pdf:" + destino);
        rd.Abrir();
        rd.Imp(1, 3, "NOTA 123");
        rd.Imp(2, 1, "Fornecedor: Frigorífico São João");
        rd.Fechar();
        return Le(destino);
    };
    const std::string primeira = Nota(pdf);
    ASSERT_EQ(primeira.substr(0, 5), "%PDF-");
    rd.SetSaida("pdf:" + outro);
    rd.Abrir();
    for (int i = 1; i <= 40; ++i) rd.ImpF(i, 1, "LINHA " + std::to_string(i), {TFonte::negrito});
    rd.Novapagina();
    rd.Imp(1, 1, "SEGUNDA PÁGINA");
    rd.Fechar();
    const std::string longa = Le(outro);
    EXPECT_NE(longa.find("Courier-Bold"), std::string::npos);
    EXPECT_EQ(Nota(pdf), primeira);
    rd.SetSaida("pdf:/nao/existe/" + std::to_string(::getpid()) + "/x.pdf");
    rd.Abrir();
    rd.Imp(1, 1, "PERDIDA");
    EXPECT_THROW(rd.Fechar(), Exception);
    EXPECT_EQ(Nota(pdf), primeira);
    // The pages of the long one are its own: saved again, it comes out as it did.
    rd.SetSaida("pdf:" + outro);
    rd.Abrir();
    for (int i = 1; i <= 40; ++i) rd.ImpF(i, 1, "LINHA " + std::to_string(i), {TFonte::negrito});
    rd.Novapagina();
    rd.Imp(1, 1, "SEGUNDA PÁGINA");
    rd.Fechar();
    EXPECT_EQ(Le(outro), longa);
    std::remove(pdf.c_str());
    std::remove(outro.c_str());
}

// The PDF is one a reader opens without repairs (its cross-reference table right to the byte),
// a page per report page at 10 cpi and 6 lpi with a margin of a quarter inch, each run at its
// first cell in Courier or Courier-Bold (a run of blanks left out), and the string delimiters, the backslash and accented letters
// escaped in the content.
TEST_F(RDprint, ItsPdfOpensCleanWithEachRunAtItsCellInItsFont) {
    const std::string pdf = Temp("celulas.pdf");
    rd.SetSaida("pdf:" + pdf);
    rd.Abrir();
    rd.Imp(1, 3, "NOTA (123) a\\b");
    rd.ImpF(2, 5, "SÃO", {TFonte::negrito});
    rd.Novapagina();
    rd.Imp(1, 1, "fim");
    rd.Fechar();
    QPDF q;
    q.processFile(pdf.c_str());
    EXPECT_FALSE(q.anyWarnings());
    auto pages = QPDFPageDocumentHelper(q).getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    auto box = pages[0].getObjectHandle().getKey("/MediaBox");
    ASSERT_TRUE(box.isArray());
    EXPECT_EQ(box.getArrayItem(2).getNumericValue(), 612);  // 18 + 80 columns of 7.2 points + 18
    EXPECT_EQ(box.getArrayItem(3).getNumericValue(), 828);  // 18 + 66 lines of 12 points + 18
    auto fonts = pages[0].getObjectHandle().getKey("/Resources").getKey("/Font");
    EXPECT_EQ(fonts.getKey("/F1").getKey("/BaseFont").getName(), "/Courier");
    EXPECT_EQ(fonts.getKey("/F2").getKey("/BaseFont").getName(), "/Courier-Bold");
    auto contents = [](QPDFPageObjectHelper& p) {
        Pl_Buffer buf("contents");
        p.pipeContents(&buf);
        auto b = buf.getBufferSharedPointer();
        return std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
    };
    const std::string um = contents(pages[0]);
    const auto nota = um.find("1 0 0 1 18 800.4 Tm (  NOTA \\(123\\) a\\\\b) Tj");
    const auto sao = um.find("1 0 0 1 46.8 788.4 Tm (S\\303O) Tj");
    ASSERT_NE(nota, std::string::npos) << um;
    ASSERT_NE(sao, std::string::npos) << um;
    EXPECT_LT(um.find("/F1 12 Tf"), nota);
    const auto negrito = um.find("/F2 12 Tf");
    EXPECT_TRUE(negrito > nota && negrito < sao) << um;
    EXPECT_NE(contents(pages[1]).find("1 0 0 1 18 800.4 Tm (fim) Tj"), std::string::npos);
    std::remove(pdf.c_str());
}

TEST_F(RDprint, SendsEscPBytesToTheQueueAndRefusesUnsafeQueueNames) {
    std::string fila, bytes;
    int copias = 0;
    rd.SetSaida("cups:EPSON_LX300");
    rd.Copias = 3;
    rd.OnEnviaFila = [&](const std::string& f, int c, const std::string& b) {
        fila = f;
        copias = c;
        bytes = b;
    };
    rd.Abrir();
    rd.ImpF(1, 2, "Ab", {TFonte::negrito});
    rd.Fechar();
    EXPECT_EQ(fila, "EPSON_LX300");
    EXPECT_EQ(copias, 3);
    EXPECT_EQ(bytes, std::string("\x1b@ \x1b" "EAb\x1b" "F\r\n\f"));
    ASSERT_EQ(ui.PrintJobs().size(), 1u);
    EXPECT_EQ(ui.PrintJobs().back().Content, " Ab\n");  // the text the queue was sent, once
    EXPECT_THROW(EnviaFilaCups("fila; rm -rf /", 1, "x", "t"), Exception);
    EXPECT_THROW(rd.SetSaida("lpt:/dev/lp0"), EConvertError);
}

// Each character reaches the printer and the PDF as Windows-1252 has it (a character it lacks as
// '?', a byte that is not UTF-8 as the Windows-1252 character it is), and the text file as
// UTF-8; the blanks a line ends with are not written, nor the blank lines a page ends with.
TEST_F(RDprint, EachCharacterReachesEveryOutputAsItsEncodingHasIt) {
    struct Caso {
        std::string texto, escp;
    };
    const std::vector<Caso> casos = {
        {"NOTA 123", "NOTA 123"},
        {"AÇÃO é", "A\xC7\xC3O \xE9"},
        {"R$ 5 € – “x”", "R$ 5 \x80 \x96 \x93x\x94"},
        {"seta → ok", "seta ? ok"},
        {"byte \x80 solto", "byte \x80 solto"},
        {"fim   ", "fim"},
    };
    for (const auto& c : casos) {
        rd.Abrir();
        rd.Imp(2, 3, c.texto);
        rd.Imp(3, 1, "    ");
        rd.Fechar();
        EXPECT_EQ(TRDprint::ComoEscP(rd.Paginas()), "\x1b@\r\n  " + c.escp + "\r\n\f") << c.texto;
        const std::string utf8 =
            c.texto == "byte \x80 solto" ? "byte € solto" : c.texto.substr(0, c.texto.find_last_not_of(' ') + 1);
        EXPECT_EQ(TRDprint::ComoTexto(rd.Paginas()), "\n  " + utf8 + "\n") << c.texto;
    }
    // In the PDF: the run in its Windows-1252 bytes (octal past ASCII), a run of blanks left out.
    const std::string pdf = Temp("cp1252.pdf");
    rd.SetSaida("pdf:" + pdf);
    rd.Abrir();
    rd.Imp(1, 1, "Ç€→");
    rd.ImpF(1, 4, "   ", {TFonte::negrito});
    rd.Imp(1, 7, "x");
    rd.Fechar();
    QPDF q;
    q.processFile(pdf.c_str());
    auto pages = QPDFPageDocumentHelper(q).getAllPages();
    ASSERT_EQ(pages.size(), 1u);
    Pl_Buffer buf("contents");
    pages[0].pipeContents(&buf);
    auto b = buf.getBufferSharedPointer();
    const std::string conteudo(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
    EXPECT_NE(conteudo.find("(\\307\\200?) Tj"), std::string::npos) << conteudo;
    EXPECT_NE(conteudo.find("(x) Tj"), std::string::npos) << conteudo;
    EXPECT_EQ(conteudo.find("/F2 12 Tf"), std::string::npos) << conteudo;  // the bold blanks drew nothing
    std::remove(pdf.c_str());
}

}  // namespace
