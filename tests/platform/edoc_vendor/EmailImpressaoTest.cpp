// The printed forms (DAMDFE and DANFE as PDF and on a printer) and the e-mail of the documents'
// files over SMTP with TLS.

#define POINTERHOLDER_TRANSITION 4
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/print/Report.h"
#include "platform/ui/UIDriver.h"
#include "tests/platform/edoc_vendor/Apoio.h"
#include "tests/support/fakes/SmtpFake.h"

using namespace vs::edoc_teste;

namespace {

// Access keys of 44 digits: state, year and month, CNPJ, model (58 for the MDF-e, 55 for the
// NF-e), series, number, emission type, code and check digit. They have to match what mdfe.tx2 and
// nfe.tx2 produce, since the tests look for files and printed text by them.
const std::string kChaveMDFe = "41241212345678000199580010000000771000000779";
const std::string kChaveNFe = "41241212345678000199550010000012341000012340";

// The text drawn on each page of a PDF file, as its content streams hold it.
std::vector<std::string> Paginas(const std::string& arquivo, size_t* imagens = nullptr) {
    // pipeContents joins the page's content streams, decodes them and finishes the pipeline, which
    // must happen before the buffer can be taken. The result is drawing operators with the text
    // inside them, so a search finds a string only if it was written in one piece.
    QPDF q;
    q.processFile(arquivo.c_str());
    std::vector<std::string> out;
    for (auto& page : QPDFPageDocumentHelper(q).getAllPages()) {
        Pl_Buffer buf("contents");
        page.pipeContents(&buf);
        auto b = buf.getBufferSharedPointer();
        out.emplace_back(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
        // Adds to the caller's counter instead of setting it, so the caller must start it at zero.
        // getImages lists the image objects in the page's resources, so an image drawn twice under
        // one name counts once.
        if (imagens) *imagens += page.getImages().size();
    }
    return out;
}

// Stands in for the screen and printer driver and keeps a copy of each job, so a test can read the
// printer name and content after the call returns.
class Impressora : public vs::ui::THeadlessDriver {
public:
    std::vector<vs::ui::PrintJob> jobs;
    void Print(const vs::ui::PrintJob& Job) override { jobs.push_back(Job); }
};

class EmailImpressao : public ComponenteTeste {
protected:
    // Takes an MDF-e through conversion, signing and sending, then reads back the authorised file
    // that the send leaves in the recipient's folder. Configura has to come first. The file is
    // found by kChaveMDFe, so a changed key in mdfe.tx2 would break this read.
    std::string Autorizado(TspdMDFe& mdfe) {
        Configura(mdfe);
        mdfe.EnviarMDFeSincrono(mdfe.AssinarMDFe(mdfe.ConverterTx2ParaXml(Le(Dados("mdfe.tx2")))));
        return Le(mdfe.GetDiretorioXmlDestinatario() + kChaveMDFe + "-mdfe.xml");
    }
};

}  // namespace

TEST_F(EmailImpressao, DamdfePdfAndPrintCarryTheKeyAndTheCargo) {
    TspdMDFe mdfe;
    const std::string xml = Autorizado(mdfe);
    const std::string pdf = pastaXml + "/damdfe.pdf";
    mdfe.ExportarMDFe(xml, "", pdf, 1);
    size_t imagens = 0;
    std::vector<std::string> paginas = Paginas(pdf, &imagens);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(imagens, 2u);  // the QR code and the key's bar code
    EXPECT_NE(paginas[0].find(kChaveMDFe), std::string::npos);
    EXPECT_NE(paginas[0].find("ABC1D23"), std::string::npos);
    EXPECT_NE(paginas[0].find("1000.00"), std::string::npos);
    // The call that has just worked with 1 as its last argument must be refused with 2, and an
    // empty XML must be refused as well.
    EXPECT_THROW(mdfe.ExportarMDFe(xml, "", pdf, 2), EspdError);
    EXPECT_THROW(mdfe.ExportarMDFe("", "", pdf, 1), EspdError);

    Impressora driver;
    vs::ui::IUIDriver* antes = vs::ui::SetDriver(&driver);
    mdfe.ImprimirMDFe(xml, "", "Expedição");
    // The former driver goes back before the assertions. ASSERT_EQ returns from the test when it
    // fails, and the global driver would then point at a local object that no longer exists.
    vs::ui::SetDriver(antes);
    ASSERT_EQ(driver.jobs.size(), 1u);
    EXPECT_EQ(driver.jobs[0].Printer, "Expedição");
    EXPECT_NE(driver.jobs[0].Content.find("JOAO DA SILVA"), std::string::npos);
}

TEST_F(EmailImpressao, DanfeOfABatchHasOnePagePerNote) {
    TspdNFe nfe;
    Configura(nfe);
    // Two TX2 texts joined end to end make one batch, which is converted and signed in single
    // calls. The note of nfe.tx2 comes first, so its key is expected on page one.
    const std::string lote = nfe.AssinarNota(nfe.ConverterLoteParaXml(Le(Dados("nfe.tx2")) + Le(Dados("nfe_svcan.tx2"))));
    const std::string pdf = pastaXml + "/danfe.pdf";
    // Nothing is sent in this test, so it makes the output folder itself instead of counting on an
    // earlier step to have done it.
    std::filesystem::create_directories(pastaXml);
    nfe.ExportarDanfe("1", lote, false, pdf, 1, "");
    size_t imagens = 0;
    std::vector<std::string> paginas = Paginas(pdf, &imagens);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(imagens, 2u);  // each note's bar code
    EXPECT_NE(paginas[0].find(kChaveNFe), std::string::npos);
    EXPECT_NE(paginas[0].find("1000.00"), std::string::npos);
    EXPECT_THROW(nfe.ExportarDanfe("1", "", false, pdf, 1, ""), EspdError);
}

// The DANFE's bar code is the key in Code 128: two pixels a module, ten blank modules each side.
TEST_F(EmailImpressao, DanfeBarCodeIsTheKeyInCode128) {
    TspdNFe nfe;
    Configura(nfe);
    const std::string lote = nfe.AssinarNota(nfe.ConverterLoteParaXml(Le(Dados("nfe.tx2"))));
    const std::string pdf = pastaXml + "/danfe_barras.pdf";
    std::filesystem::create_directories(pastaXml);
    nfe.ExportarDanfe("1", lote, false, pdf, 1, "");
    QPDF q;
    q.processFile(pdf.c_str());
    auto paginas = QPDFPageDocumentHelper(q).getAllPages();
    ASSERT_EQ(paginas.size(), 1u);
    auto imagens = paginas[0].getImages();
    // A fatal check, because the next line dereferences begin() and needs at least one image.
    ASSERT_EQ(imagens.size(), 1u);
    QPDFObjectHandle img = imagens.begin()->second;
    const int largura = img.getDict().getKey("/Width").getIntValueAsInt();
    const int bits = img.getDict().getKey("/BitsPerComponent").getIntValueAsInt();
    // The generalized level undoes lossless filters such as Flate and gives raw samples. The
    // buffer belongs to dados, which must outlive px.
    auto dados = img.getStreamData(qpdf_dl_generalized);
    const unsigned char* px = dados->getBuffer();
    // the first row, a character a module, '1' for a bar
    std::string linha;
    // Moves two pixels at a time and samples the first of each pair, so linha gets one character a
    // module.
    for (int x = 0; x < largura; x += 2) {
        // Handles one sample per pixel at 1 or 8 bits, where low values are dark. With 1 bit the
        // leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x20, and a clear bit
        // is a bar. With 8 bits the index is x itself and anything under 128 is a bar.
        const bool preto = bits == 1 ? !(px[x / 8] & (0x80 >> (x % 8))) : px[x * bits / 8] < 128;
        linha += preto ? '1' : '0';
    }
    const std::string vazio(10, '0');
    // Comparing whole strings also checks the image's width and both blank margins. The expected
    // bars come from EncodeCode128, so what is tested is how its modules are drawn.
    EXPECT_EQ(linha, vazio + vs::print::EncodeCode128(kChaveNFe).Modules + vazio);
}

// An NFC-e's DANFE draws its QR code beside the key's bar code and says where to consult the key.
TEST_F(EmailImpressao, DanfceDrawsTheQrCodeAndTheStatesConsultationAddress) {
    TspdNFCe nfce;
    Configura(nfce);
    // The QR code of an NFC-e depends on the CSC and its identifier, so both are set before the
    // XML is built and signed.
    nfce.IdToken = "1";
    nfce.CSC = "0123456789ABCDEF0123456789ABCDEF";
    const std::string lote = nfce.AssinarNota(nfce.ConverterLoteParaXml(Le(Dados("nfce.tx2"))));
    const std::string pdf = pastaXml + "/danfce.pdf";
    std::filesystem::create_directories(pastaXml);
    nfce.ExportarDanfce("1", lote, pdf, 1, "");
    size_t imagens = 0;
    std::vector<std::string> paginas = Paginas(pdf, &imagens);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(imagens, 2u);  // the QR code and the key's bar code
    // the page's text escapes each "/" as \057
    EXPECT_NE(paginas[0].find("Consulte pela Chave de Acesso em http:\\057\\057www.fazenda.pr.gov.br\\057nfce\\057consulta"),
              std::string::npos);
}

TEST_F(EmailImpressao, MailGoesOverTlsWithBothFilesAndNeverShowsThePassword) {
    const auto& c = CertificadosExecucao();
    vs::fakes::SmtpFake smtp(c.servidorCert, c.servidorChave);
    smtp.Start();
    std::filesystem::create_directories(pastaXml);
    const std::string xml = pastaXml + "/" + kChaveNFe + ".xml", pdf = pastaXml + "/" + kChaveNFe + ".pdf";
    // Placeholder contents are enough, as the checks look at the attachments' names. Each
    // temporary stream closes at the end of its statement, so the files are complete before the
    // send reads them.
    std::ofstream(xml) << "<nfeProc/>";
    std::ofstream(pdf) << "%PDF-1.4 teste";

    TspdNFe nfe;
    Configura(nfe);
    nfe.EmailSettings.ServidorSmtp = "127.0.0.1";
    // The port is asked of the fake after Start, so no fixed port is needed.
    nfe.EmailSettings.Porta = smtp.Porta();
    nfe.EmailSettings.ArquivoCA = c.caPem;
    nfe.EmailSettings.EmailRemetente = "nfe@frigomodelo.com.br";
    nfe.EmailSettings.Usuario = "nfe@frigomodelo.com.br";
    nfe.EmailSettings.Senha = "Segr3do-SMTP";
    nfe.EmailSettings.EmailDestinatario = "compras@cliente.com.br; fiscal@cliente.com.br";
    nfe.EmailSettings.CCo = "arquivo@frigomodelo.com.br";
    // Written raw into the message, the line break would end the subject and turn the rest into a
    // header of its own.
    nfe.EmailSettings.Assunto = "NOTA FISCAL ELETRÔNICA : 1234\r\nBcc: intruso@x.com";
    nfe.EmailSettings.Mensagem = "Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica";
    nfe.EnviarNotaDestinatarioAnexos(pdf, xml, "");

    std::vector<vs::fakes::SmtpMensagem> m = smtp.Mensagens();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].tlsNoLogin);
    EXPECT_EQ(m[0].usuario, "nfe@frigomodelo.com.br");
    EXPECT_EQ(m[0].senha, "Segr3do-SMTP");
    EXPECT_EQ(m[0].remetente, "nfe@frigomodelo.com.br");
    // The semicolon list is split and its space trimmed, and the blind copy follows as one more
    // envelope recipient. The exact comparison also shows that the address inside the subject was
    // not added.
    EXPECT_EQ(m[0].destinatarios,
              (std::vector<std::string>{"compras@cliente.com.br", "fiscal@cliente.com.br", "arquivo@frigomodelo.com.br"}));
    EXPECT_NE(m[0].dados.find(kChaveNFe + ".pdf"), std::string::npos);
    EXPECT_NE(m[0].dados.find(kChaveNFe + ".xml"), std::string::npos);
    EXPECT_EQ(m[0].dados.find("Bcc: intruso"), std::string::npos);  // the subject stays one header
    EXPECT_EQ(m[0].dados.find("arquivo@frigomodelo"), std::string::npos);  // blind copy not in the headers

    // a server that offers no TLS never sees the login
    smtp.SemTls(true);
    // Caught by hand because the message matters too: it must mention TLS and must not repeat the
    // password.
    try {
        nfe.EnviarNotaDestinatarioAnexos(pdf, xml, "");
        ADD_FAILURE() << "enviou sem TLS";
    } catch (const EspdError& e) {
        EXPECT_EQ(e.Message.find("Segr3do-SMTP"), std::string::npos);
        EXPECT_NE(e.Message.find("TLS"), std::string::npos) << e.Message;
    }
    // Still the one message from the first send, so the refused attempt delivered nothing.
    EXPECT_EQ(smtp.Mensagens().size(), 1u);
    nfe.EmailSettings.EmailDestinatario = "";
    EXPECT_THROW(nfe.EnviarNotaDestinatarioAnexos(pdf, xml, ""), EspdError);
    smtp.Stop();
}

TEST(ConfiguracaoComponentes, UserCopyIsReadFirstAndTheProgramsFileIsNeverWritten) {
    const std::string base = PastaExecucao() + "/config";
    const std::string programa = base + "/programa", usuario = base + "/usuario";
    std::filesystem::create_directories(programa);
    std::filesystem::create_directories(usuario);
    const char* homeAntes = std::getenv("VELMORRA_HOME");
    const char* xdgAntes = std::getenv("XDG_CONFIG_HOME");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // serve afterwards just to tell whether each variable was set.
    const std::string h = homeAntes ? homeAntes : "", x = xdgAntes ? xdgAntes : "";
    setenv("VELMORRA_HOME", programa.c_str(), 1);
    setenv("XDG_CONFIG_HOME", usuario.c_str(), 1);
    std::ofstream(programa + "/nfeConfig.ini") << "[NFe]\nIntervaloConsulta=5000\n";
    // The file is written first, then the folder loses its write permission. Execute stays because
    // files inside a folder cannot be opened without it.
    std::filesystem::permissions(programa, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

    EXPECT_EQ(ArquivoConfiguracaoLeitura("nfeConfig.ini"), programa + "/nfeConfig.ini");
    // Asking for the path to write also creates the user's copy, which is why the next read
    // through ArquivoConfiguracaoLeitura no longer gives the program's file.
    const std::string gravar = ArquivoConfiguracaoGravacao("nfeConfig.ini");
    EXPECT_EQ(gravar, usuario + "/velmorra/nfeConfig.ini");
    EXPECT_EQ(Le(gravar), "[NFe]\nIntervaloConsulta=5000\n");  // started from the program's copy
    std::ofstream(gravar, std::ios::app) << "NumeroTentativas=2\n";
    EXPECT_EQ(ArquivoConfiguracaoLeitura("nfeConfig.ini"), gravar);
    EXPECT_EQ(Le(programa + "/nfeConfig.ini"), "[NFe]\nIntervaloConsulta=5000\n");

    // the folder of processed documents always ends with its separator
    TspdMDFe mdfe;
    EXPECT_EQ(mdfe.DiretorioXmlDestinatario.back(), '/');
    // The folder is given without a final slash to show that loading adds it: base/xml becomes
    // base/xml/.
    std::ofstream(base + "/mdfeConfig.ini") << "[Geral]\nDiretorioXmlDestinatario=" << base << "/xml\n";
    mdfe.LoadConfig(base + "/mdfeConfig.ini");
    EXPECT_EQ(mdfe.DiretorioXmlDestinatario, base + "/xml/");

    // The checks above are non-fatal, so a failed one still reaches this clean-up. A variable that
    // was not set is removed, since an empty value is not the same as an absent one.
    std::filesystem::permissions(programa, std::filesystem::perms::owner_all);
    if (homeAntes) setenv("VELMORRA_HOME", h.c_str(), 1); else unsetenv("VELMORRA_HOME");
    if (xdgAntes) setenv("XDG_CONFIG_HOME", x.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}
