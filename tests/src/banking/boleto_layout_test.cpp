// The printed boleto: the layout each bank gets, the fields as positioned on the page, the
// instruction sentences, the bar code and Pix QR pictures, the PDF files and the page images
// (one PNG snapshot per layout in data/snapshots; VS_UPDATE_SNAPSHOTS=1 writes them anew).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/os/Folders.h"
#include "platform/print/PageImage.h"
#include "platform/ui/Printers.h"
#include "platform/ui/testing/GTestUI.h"
#include "src/banking/BoletoPreenchimento.h"
#include "src/banking/UQrCode.h"
#include "tests/src/banking/BankingFixtures.h"

using namespace banking_test;
using namespace vs::banking;

namespace {

// Shared ground for the layout tests: Titulo builds a complete title for a given bank, and Item
// and Texto look fields up by name in a report that has already been prepared.
class BoletoLayoutTeste : public vs::ui::UiTest {
protected:
    BankingEnv env;
    // FillBase runs first and the assignments after it complete or replace what it set; tests then
    // change single fields before asking for the layout.
    void Titulo(TBoletoTitulo& t, const std::string& banco) {
        FillBase(t, banco);
        t.Cedente.Nome = "Frigorífico Velmorra Ltda";
        t.Cedente.NumeroCPFCGC = "12345678000195";
        t.NumeroDocumento = "000123";
        t.DataDocumento = EncodeDate(2025, 2, 10);
        FillSacado(t, {.tipo = tiPessoaJuridica, .documento = "11222333000181", .nome = "Açougue Boa Carne",
                       .rua = "Rua das Flores", .numero = "10", .complemento = "Loja 2", .bairro = "Centro",
                       .cep = "01310100", .cidade = "São Paulo", .estado = "SP"});
        t.Instrucoes = {"Não receber após 30 dias"};
    }
    // Returns the first match in page order, or null. The pointer leads into the report's own
    // pages, so the layout that owns the report must stay alive while it is used.
    static const TReportItem* Item(const TBandReport& r, const std::string& nome) {
        for (const auto& p : r.Pages())
            if (const TReportItem* i = p.Find(nome)) return i;
        return nullptr;
    }
    static std::string Texto(const TBandReport& r, const std::string& nome) {
        const TReportItem* i = Item(r, nome);
        // The marker keeps a missing field distinct from one printed with empty text, and turns it
        // into a readable mismatch instead of a null access.
        return i ? i->Text : "(ausente)";
    }
};

TEST_F(BoletoLayoutTeste, EachBankGetsItsLayout) {
    struct Caso {
        const char* banco;
        int registrada;
        const char* layout;
    } casos[] = {{"399", 0, "TBoletoSemRegistro"}, {"399", 1, "TBoleto"}, {"104", 0, "TBoleto104"},
                 {"104", 1, "TBoleto104"}, {"021", 1, "TBoleto021"}, {"341", 1, "TBoleto"}};
    // Registration changes the layout for bank 399 but not for 104, which gets its own layout
    // either way; 341 gets the general one.
    for (const Caso& c : casos) {
        TBoletoTitulo t;
        Titulo(t, c.banco);
        t.CobrancaRegistrada = c.registrada;
        EXPECT_EQ(LayoutPreenchido(t)->Name(), c.layout) << c.banco << " " << c.registrada;
    }
}

TEST_F(BoletoLayoutTeste, FieldsSitWhereTheLayoutPutsThem) {
    TBoletoTitulo t;
    Titulo(t, "341");
    auto l = LayoutPreenchido(t);
    // Only a reference: l has to outlive r and each item pointer taken from it.
    TBandReport& r = *l->QuickRep1;
    r.Prepare();
    // Recibo do pagador and ficha de compensação only; the summary follows the recibo.
    ASSERT_EQ(r.PageCount(), 1);
    std::vector<std::string> bandas;
    for (const auto& b : r.Pages()[0].Bands) bandas.push_back(b.BandName);
    EXPECT_EQ(bandas, (std::vector<std::string>{"QRSubDetail1", "bandDetalhe"}));
    // The expected line comes from the title itself, so this test checks where and whether it is
    // printed, not how its digits are worked out.
    std::string linha = t.CodigoBarra().LinhaDigitavel();
    const TReportItem* ld = Item(r, "txtLinhaDigitavel3");
    ASSERT_NE(ld, nullptr);
    EXPECT_EQ(ld->Text, linha);
    EXPECT_DOUBLE_EQ(ld->Left, 38 + 225);
    // The position is measured from the top of the second band, bandDetalhe, so the check still
    // holds if the band before it changes height.
    EXPECT_DOUBLE_EQ(ld->Top, r.Pages()[0].Bands[1].Top + 16);
    // In the payer and beneficiary texts only unaccented letters are upper-cased, hence
    // "FRIGORíFICO" and "SãO PAULO"; the instructions keep their case. The processing date is not
    // set on the title: it matches the date in the PDF name tested further down.
    struct Esperado {
        const char* campo;
        const char* texto;
    } esperados[] = {
        {"txtCodigoBanco3", "341-7"},
        {"txtNomeBanco3", ""},  // the Itaú logo takes the label's place
        {"lblLocalPagamento3", "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"},
        {"txtDataVencimento3", "10/03/2025"},
        {"txtValorDocumento3", "123,45"},
        {"txtNomeCedente3", "FRIGORíFICO VELMORRA LTDA"},
        {"txtAgenciaCodigoCedente3", "1234/54321-0"},
        {"txtNossoNumero3", "109/12345678-4"},
        {"txtCarteira3", "109"},
        {"txtEspecieDocumento3", "DM"},
        {"txtDataDocumento3", "10/02/2025"},
        {"txtDataProcessamento3", "15/03/2024"},
        {"txtSacadoNome3", "AçOUGUE BOA CARNE"},
        {"txtSacadoCPFCGC3", "CNPJ: 11.222.333/0001-81"},
        {"txtSacadoCEPBairroCidadeEstado3", "01310-100    CENTRO    SãO PAULO    SP"},
        {"txtInstrucoes3_L1", "Não receber após 30 dias"},
        {"lblReciboSacado", "Recibo do Pagador"},
    };
    for (const auto& e : esperados) EXPECT_EQ(Texto(r, e.campo), e.texto) << e.campo;
    EXPECT_EQ(Item(r, "txtInstrucoes3_L2"), nullptr);  // the design lines are gone
    EXPECT_EQ(Item(r, "txtLinhaDigitavel"), nullptr);  // not asked on the recibo
    const TReportItem* logo = Item(r, "imgNomeBancoItau3");
    ASSERT_NE(logo, nullptr);
    // Another bank's logo must be absent from the page, not merely left without a picture.
    EXPECT_EQ(Item(r, "imgNomeBancoSicredi3"), nullptr);

    // The printed bar code is the title's: its bars read back as the I2of5 pattern.
    const TReportItem* barras = Item(r, "imgCodigoBarras3");
    ASSERT_NE(barras, nullptr);
    vs::print::TPageImage img = vs::print::DecodePng(barras->Image);
    std::string padrao;
    // Each pass consumes one run of equal pixels, which is one bar or one space. Narrow elements
    // are 1 pixel wide and wide ones 3, so runs of 1, 1, 3 add "001". The bars are vertical, so
    // row 0 is enough, and colours need not be recorded because they alternate.
    for (int x = 0; x < img.Width;) {
        int n = 0;
        uint8_t cor = img.Pixel(x, 0);
        while (x < img.Width && img.Pixel(x, 0) == cor) ++x, ++n;
        padrao += n >= 3 ? '1' : '0';
    }
    EXPECT_EQ(padrao, PadraoBarrasI25(t.CodigoBarra().Codigo));
}

// The payer's CEP prints as "ddddd-ddd" whether the customer's row keeps it as digits or with
// its hyphen (or dot), on the recibo and on the ficha de compensação.
TEST_F(BoletoLayoutTeste, ThePayersCepPrintsOnceHyphenatedWhateverItsStoredForm) {
    for (const char* guardado : {"87501010", "87501-010", "87.501-010"}) {
        TBoletoTitulo t;
        Titulo(t, "341");
        t.Sacado.Endereco.CEP = guardado;
        // The field drops the punctuation on assignment, so all three forms become the same eight
        // digits and the print mask adds the single hyphen.
        EXPECT_EQ(t.Sacado.Endereco.CEP.str(), "87501010") << guardado;
        auto l = LayoutPreenchido(t);
        TBandReport& r = *l->QuickRep1;
        r.Prepare();
        // The name without a suffix is the field on the recibo; the one ending in 3 is on the
        // ficha de compensação.
        for (const char* campo : {"txtSacadoCEPBairroCidadeEstado", "txtSacadoCEPBairroCidadeEstado3"})
            EXPECT_EQ(Texto(r, campo), "87501-010    CENTRO    SãO PAULO    SP") << guardado << " " << campo;
    }
}

TEST_F(BoletoLayoutTeste, InstructionSentencesAndBandsFollowTheTitle) {
    TBoletoTitulo t;
    Titulo(t, "237");
    // Switches on the sentences written from the title's dates and amounts. They come before the
    // title's own instruction, in the order protest, abatement, discount, interest.
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.DataProtesto = EncodeDate(2025, 3, 20);
    t.ValorAbatimento = 5;
    t.ValorDesconto = 2.5;
    t.ValorMoraJuros = -0.1;  // negative still writes its sentence
    // Each of these two switches adds a band, which takes the usual two bands to the four counted
    // below.
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    std::vector<std::string> linhas;
    std::string pdf = t.GerarPDF("X", "A", linhas);
    EXPECT_EQ(linhas, (std::vector<std::string>{"Protestar em 20/03/2025",
                                                "Conceder abatimento de R$ 5,00 para pagamento até 10/03/2025",
                                                "Conceder desconto de R$ 2,50", "Cobrar juros de -R$ 0,10 por dia de atraso",
                                                "Não receber após 30 dias"}));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The name joins the our-number 12345678, the document number 000123 and the moment of issue
    // as day, month, year and time: 15/03/2024 10:00:00.
    EXPECT_THAT(pdf, ::testing::EndsWith("/Tit12345678000123" "15032024100000.pdf"));
    // A second PDF in the same second keeps the first.
    std::string outro = t.GerarPDF("X", "A", linhas);
    EXPECT_NE(outro, pdf);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(std::filesystem::exists(outro));
    std::string bytes = ReadBytes(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // A file left behind could make a later run choose another name for its first PDF and fail the
    // name check above.
    std::filesystem::remove(pdf);
    std::filesystem::remove(outro);

    auto l = LayoutPreenchido(t);
    l->QuickRep1->Prepare();
    int bandas = 0;
    // Summed over the pages, since the extra bands need not fit on the first one.
    for (const auto& p : l->QuickRep1->Pages()) bandas += static_cast<int>(p.Bands.size());
    EXPECT_EQ(bandas, 4);

    TBoletoTitulo zero;
    Titulo(zero, "341");
    // An our-number made only of zeros counts as blank, and the message quotes it just as it was
    // given.
    for (const char* nn : {"0", "000", ""}) {
        zero.NossoNumero = nn;
        EXPECT_EQ(Mensagem([&] { LayoutPreenchido(zero); }), std::string("Nosso Número em branco ou Inválido (") + nn + ")!");
    }
}

TEST_F(BoletoLayoutTeste, APrintAfterThePdfGoesToAPdfPrinterUnlessTheDesignedOneIsKept) {
    struct Caso {
        std::vector<std::string> impressoras;
        const char* origem;
        // Two printers have PDF in their names and the first in the list is taken. Origin "A"
        // keeps the designed printer, shown as an empty name, even with a PDF printer present; "M"
        // without one ends the same way.
        const char* impressora;  // of the print job
    } casos[] = {
        {{"HP LaserJet", "Microsoft Print to Pdf", "Outra PDF"}, "M", "Microsoft Print to Pdf"},
        {{"HP LaserJet", "Microsoft Print to Pdf"}, "A", ""},
        {{"HP LaserJet"}, "M", ""},
        {{}, "X", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origem);
        vs::ui::SetPrinters(c.impressoras);
        TBoletoTitulo t;
        Titulo(t, "341");
        std::vector<std::string> linhas;
        // The job log keeps growing across the cases, so the test looks for one more job than
        // before.
        const size_t antes = ui.PrintJobs().size();
        std::string pdf = t.GerarPDF("I", c.origem, linhas);
        std::filesystem::remove(pdf);
        ASSERT_EQ(ui.PrintJobs().size(), antes + 1);
        EXPECT_EQ(ui.PrintJobs().back().Printer, c.impressora);
    }
    // Ends the override made in the loop, so the invented printers do not carry over to later
    // tests.
    vs::ui::SetPrinters(std::nullopt);
}

TEST_F(BoletoLayoutTeste, PixQrCodeNarrowsTheInstructions) {
    TBoletoTitulo t;
    Titulo(t, "341");
    t.EmissaoQrCode.Gerar = 1;
    t.QRCodePix.QrCode = "00020101021226830014br.gov.bcb.pix2561pix.exemplo.com.br/qr/v2/abc6304ABCD";
    auto l = LayoutPreenchido(t);
    // The instruction text gives up 134 of its 502 units of width to leave room for the QR code.
    EXPECT_EQ(l->M("txtInstrucoes3")->Width(), 368);
    l->QuickRep1->Prepare();
    const TReportItem* qr = Item(*l->QuickRep1, "ImgQRCode3");
    ASSERT_NE(qr, nullptr);
    vs::print::TPageImage img = vs::print::DecodePng(qr->Image);
    TQrCodeMatriz m = GerarQrCodeMatriz(t.QRCodePix.QrCode);
    ASSERT_EQ(img.Width, m.Tamanho + 2);  // one pixel a module, quiet zone of one
    // Past the one-pixel border, (1, 1) is the corner module of the symbol's finder pattern, which
    // is dark in any QR code.
    EXPECT_EQ(img.Pixel(1, 1), 0);
    // Gerar stays at 1, so it is the empty payload alone that hides the picture and gives the text
    // its full width back.
    t.QRCodePix.QrCode.clear();
    auto sem = LayoutPreenchido(t);
    EXPECT_EQ(sem->M("txtInstrucoes3")->Width(), 502);
    EXPECT_FALSE(sem->I("ImgQRCode3")->Visible());
}

TEST_F(BoletoLayoutTeste, PageImageSnapshotPerLayout) {
    struct Caso {
        const char* banco;
        int registrada;
        const char* arquivo;
    } casos[] = {{"341", 1, "boleto_geral.png"}, {"021", 1, "boleto_021.png"}, {"104", 1, "boleto_104.png"},
                 {"399", 0, "boleto_sem_registro.png"}};
    // Only the variable's presence counts: setting it to 0 also rewrites the snapshots.
    bool atualiza = std::getenv("VS_UPDATE_SNAPSHOTS") != nullptr;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        TBoletoTitulo t;
        Titulo(t, c.banco);
        t.CobrancaRegistrada = c.registrada;
        auto l = LayoutPreenchido(t);
        l->QuickRep1->Prepare();
        TBytes png = vs::print::EncodePng(vs::print::RenderPageImage(l->QuickRep1->Pages()[0]), true);
        std::string caminho = DataFile(std::string("snapshots/") + c.arquivo);
        // After an update the test still reads the file back and compares it, so a failed write
        // does not go unnoticed.
        if (atualiza) {
            std::filesystem::create_directories(DataFile("snapshots"));
            WriteBytes(caminho, std::string(png.begin(), png.end()));
        }
        std::string golden = ReadBytes(caminho);
        ASSERT_FALSE(golden.empty()) << "snapshot missing: " << caminho;
        vs::print::TPageImage a = vs::print::DecodePng(png), b = vs::print::DecodePng(TBytes(golden.begin(), golden.end()));
        // The sizes must agree before the loop below, which walks b's pixels by the length of a's.
        ASSERT_EQ(a.Width, b.Width);
        ASSERT_EQ(a.Height, b.Height);
        // Decoded pixels are compared rather than file bytes, so a different PNG compression does
        // not matter, but one differing pixel fails.
        size_t diferentes = 0;
        for (size_t i = 0; i < a.Pixels.size(); ++i) diferentes += a.Pixels[i] != b.Pixels[i];
        EXPECT_EQ(diferentes, 0u);
    }
    // The page images always use the general layout; the ficha is the page from row 720 on.
    TBoletoTitulo t;
    Titulo(t, "104");
    vs::print::TPageImage pagina = vs::print::DecodePng(t.ImagemBoleto());
    EXPECT_EQ(pagina.Width, 794);
    EXPECT_EQ(pagina.Height, 1123);
    vs::print::TPageImage ficha = vs::print::DecodePng(t.ImagemFichaCompensacao());
    EXPECT_EQ(ficha.Width, 794);
    // Row 720 counted from 1 means that 719 rows are cut off, leaving 404.
    EXPECT_EQ(ficha.Height, 1123 - 719);
}

}  // namespace
