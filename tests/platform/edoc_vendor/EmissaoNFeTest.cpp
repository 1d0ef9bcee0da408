// Issuing NF-e through the component against the fake authority: the XML built from TX2 (its
// golden text, its schema, its signature), the batch, the receipt with its retries, rejection,
// denial, time-out, the SVC contingency and EPEC, cancellation, voiding and service status.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <pugixml.hpp>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Interno.h"
#include "platform/edoc_vendor/Verificacao.h"
#include "tests/platform/edoc_vendor/Apoio.h"
#include "tests/support/fakes/SefazFake.h"

using namespace vs::edoc_teste;

namespace {

// The three keys share the issuer, month and series and differ in the note number (1234, 1235,
// 1236), the check digit and the 35th digit, the emission form: 1, 6 and 4. They must follow the
// fixtures, since the tests use a key to find files, events and the signed element.
const std::string kChave = "41241212345678000199550010000012341000012340";
const std::string kChaveSVC = "41241212345678000199550010000012356000012357";
const std::string kChaveEPEC = "41241212345678000199550010000012364000012366";

// Shares the fake authority sefaz with the base class and adds a configured NF-e component. The
// two helpers cover the usual path: Envia takes a fixture to its receipt, ProtNFe takes the
// receipt to the note's own status.
class EmissaoNFe : public ComponenteTeste {
protected:
    TspdNFe nfe;
    void SetUp() override {
        ComponenteTeste::SetUp();
        Configura(nfe);
    }
    // Converts, signs and sends the fixture; the receipt.
    std::string Envia(const std::string& arquivo) {
        // Text format and layout are given explicitly here, while most tests call the converter
        // with the text alone; the same fixture goes through both ways.
        std::string xml = nfe.AssinarNota(nfe.ConverterLoteParaXml(Le(Dados(arquivo)), lkTXTDataSet, "pl_009o"));
        pugi::xml_document d;
        pugi::xml_node r = Raiz(d, nfe.EnviarNF("1", xml));
        EXPECT_STREQ(r.name(), "retEnviNFe");
        // A failure here does not stop the helper, which returns a value and so cannot use
        // ASSERT_*. The receipt is then empty, and callers that depend on it check its size or the
        // status that follows.
        EXPECT_STREQ(r.child_value("cStat"), "103") << r.child_value("xMotivo") << " " << sefaz.UltimaRecusa();
        return r.child("infRec").child_value("nRec");
    }
    // Two levels of status come out of one reply: cStatLote receives the batch's, the return value
    // is the note's. While the batch is in processing the reply has no protNFe, and the return
    // value is an empty string.
    std::string ProtNFe(const std::string& recibo, std::string* cStatLote = nullptr) {
        pugi::xml_document d;
        pugi::xml_node r = Raiz(d, nfe.AguardarRecibo(recibo, 0, 2, 0));
        if (cStatLote) *cStatLote = r.child_value("cStat");
        return r.child("protNFe").child("infProt").child_value("cStat");
    }
};

}  // namespace

TEST_F(EmissaoNFe, TX2BecomesTheGoldenXmlThatValidatesOnceSigned) {
    const std::string lote = nfe.ConverterLoteParaXml(Le(Dados("nfe.tx2")));
    ComparaComOuro(lote, "nfe.xml");
    const std::string assinado = nfe.AssinarNota(lote);
    EXPECT_EQ(ValidaEsquema(assinado, "nfe-v4_0/enviNFe_v4.00.xsd"), "");
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(assinado, "NFe" + kChave), "");

    pugi::xml_document d;
    // The fields are read from the unsigned batch, so these checks concern the conversion and not
    // the signing.
    pugi::xml_node inf = Raiz(d, lote).child("NFe").child("infNFe");
    // a value holding "=" keeps all of it; the blank printer line and directive lines are not elements
    EXPECT_STREQ(inf.child("infAdic").child_value("infCpl"), "PEDIDO 778; LOTE A=1");
    EXPECT_STREQ(inf.child("det").child("imposto").child("ICMS").child("ICMS00").child_value("pICMS"), "12.00");
    EXPECT_STREQ(inf.child("det").child("imposto").child("PIS").child("PISAliq").child_value("pPIS"), "1.65");
}

TEST_F(EmissaoNFe, TaxGroupsFollowTheCodesAndTheirOwnElementOrder) {
    const std::string base = Le(Dados("nfe.tx2"));
    // de is the text replaced in the fixture and para its replacement; grupo is the ICMS group
    // expected from it and filhos the names of its children in order.
    struct Caso {
        std::string de, para, grupo, filhos;
    };
    // The first two cases add pRedBC at the same place in the text, yet it must come after vBC in
    // ICMS90 and before it in ICMS20: the order belongs to the group, not to the input. In the
    // last two, modBC, vBC, pICMS and vICMS are still in the text and must be dropped.
    const Caso casos[] = {
        {"CST_N12=00\r\nmodBC_N13=3", "CST_N12=90\r\nmodBC_N13=3\r\npRedBC_N14=10.00", "ICMS90",
         "orig CST modBC vBC pRedBC pICMS vICMS"},
        {"CST_N12=00\r\nmodBC_N13=3", "CST_N12=20\r\nmodBC_N13=3\r\npRedBC_N14=10.00", "ICMS20",
         "orig CST modBC pRedBC vBC pICMS vICMS"},
        // values a group does not carry are left out
        {"CST_N12=00", "CST_N12=41", "ICMS40", "orig CST"},
        {"CST_N12=00", "CSOSN_N12a=102", "ICMSSN102", "orig CSOSN"},
    };
    for (const Caso& c : casos) {
        std::string tx2 = base;
        // The line ends in de are CRLF, as in the fixture. If the text is not found, replace
        // throws, so a case cannot run on an unchanged note.
        tx2.replace(tx2.find(c.de), c.de.size(), c.para);
        pugi::xml_document d;
        pugi::xml_node icms = Raiz(d, nfe.ConverterLoteParaXml(tx2)).child("NFe").child("infNFe").child("det").child("imposto").child("ICMS");
        pugi::xml_node g = icms.first_child();
        EXPECT_EQ(g.name(), c.grupo) << c.para;
        std::string filhos;
        for (pugi::xml_node f : g.children()) filhos += (filhos.empty() ? "" : " ") + std::string(f.name());
        EXPECT_EQ(filhos, c.filhos) << c.para;
    }
    std::string pisNT = base;
    pisNT.replace(pisNT.find("CST_Q06=01"), 10, "CST_Q06=07");
    pugi::xml_document d;
    EXPECT_TRUE(Raiz(d, nfe.ConverterLoteParaXml(pisNT)).select_node("//PISNT/CST"));
}

TEST_F(EmissaoNFe, MalformedTX2AndOversizedBatchesAreRefused) {
    const std::string nota = Le(Dados("nfe.tx2"));
    // Requires an EspdError whose Message contains trecho, so a refusal for some other reason
    // counts as a failure. ADD_FAILURE records and goes on, which is why an accepted text still
    // lets the remaining cases run.
    auto recusa = [&](const std::string& tx2, const std::string& trecho) {
        try {
            nfe.ConverterLoteParaXml(tx2);
            ADD_FAILURE() << "aceitou: " << trecho;
        } catch (const EspdError& e) {
            EXPECT_NE(e.Message.find(trecho), std::string::npos) << e.Message;
        }
    };
    std::string desconhecido = nota;
    // The unknown field goes in just before the first item, and the message must name it: an
    // unknown name is an error, not a field to be skipped.
    desconhecido.insert(desconhecido.find("INCLUIRITEM"), "XYZ_B99=1\r\n");
    recusa(desconhecido, "XYZ_B99");
    // The text ends inside an open item, before its SALVARITEM and the note's SALVAR.
    recusa(nota.substr(0, nota.find("SALVARITEM")), "SALVAR");
    // Here an item is closed that was never opened.
    recusa("INCLUIR\r\nSALVARITEM\r\nSALVAR\r\n", "SALVARITEM");
    // Searching with the line end keeps INCLUIRITEM from matching. What precedes this point stays
    // out of doc, so the repeated text holds whole notes and nothing of the lines before the first
    // one.
    std::string doc = nota.substr(nota.find("INCLUIR\r\n"));
    std::string cinquenta, cinquentaEUma;
    for (int i = 0; i < 50; ++i) cinquenta += doc;
    cinquentaEUma = cinquenta + doc;
    pugi::xml_document d;
    // Fifty is still accepted and fifty-one refused, which pins the limit on both sides. The notes
    // are copies with one key, so the converter does not refuse duplicates.
    EXPECT_EQ(Raiz(d, nfe.ConverterLoteParaXml(cinquenta)).select_nodes("NFe").size(), 50u);
    recusa(cinquentaEUma, "limite é de 50");
}

// The fields of single-phase fuel taxation (item and totals), an import through a third party
// named by CPF and the card acquirer's CNPJ of a payment reach their elements, and the note
// still validates.
TEST_F(EmissaoNFe, SinglePhaseTaxImportAcquirerCpfAndPaymentCnpjReachTheirElements) {
    std::string tx2 = Le(Dados("nfe.tx2"));
    // ASSERT_NE returns from the lambda alone: the test continues with that replacement missing,
    // and the message names the text that was not found. Each call replaces the first occurrence.
    auto troca = [&](const std::string& de, const std::string& para) {
        const size_t p = tx2.find(de);
        ASSERT_NE(p, std::string::npos) << de;
        tx2.replace(p, de.size(), para);
    };
    // The amounts agree with each other: 500.0000 x 1.2340 = 617.00 for the tax itself and
    // 100.0000 x 1.2340 = 123.40 for the part withheld before.
    troca("CST_N12=00\r\nmodBC_N13=3\r\nvBC_N15=1000.00\r\npICMS_N16=12.00\r\nvICMS_N17=120.00\r\n",
          "CST_N12=15\r\nqBCMono_N37a=500.0000\r\nadRemICMS_N38=1.2340\r\nvICMSMono_N39=617.00\r\n"
          "qBCMonoReten_N39a=100.0000\r\nadRemICMSReten_N40=1.2340\r\nvICMSMonoReten_N41=123.40\r\n"
          "pRedAdRem_N47=10.00\r\nmotRedAdRem_N48=1\r\n");
    troca("VPROD_W07=", "qBCMono_W06b1=500.00\r\nvICMSMono_W06c=617.00\r\nqBCMonoReten_W06c1=100.00\r\n"
                       "vICMSMonoReten_W06d=123.40\r\nVPROD_W07=");
    // Parts nest: the ADI is opened and closed inside the DI, and the DI inside the item, so the
    // SALVARPARTE lines have to come in the reverse order of their INCLUIRPARTE lines.
    troca("indTot_I17b=1\r\n",
          "indTot_I17b=1\r\nINCLUIRPARTE=DI\r\nnDI_I19=2412345678\r\ndDI_I20=2024-12-01\r\nxLocDesemb_I21=PARANAGUA\r\n"
          "UFDesemb_I22=PR\r\ndDesemb_I23=2024-12-05\r\ntpViaTransp_I23a=1\r\nvAFRMM_I23b=10.00\r\n"
          "tpIntermedio_I23c=2\r\nCPF_I23d1=12345678909\r\nUFTerceiro_I23e=SP\r\ncExportador_I24=EXP01\r\n"
          "INCLUIRPARTE=ADI\r\nnAdicao_I26=1\r\nnSeqAdic_I27=1\r\ncFabricante_I28=FAB01\r\nSALVARPARTE=ADI\r\n"
          "SALVARPARTE=DI\r\n");
    troca("VPAG_YA03=1000.00\r\n", "VPAG_YA03=1000.00\r\nCNPJPag_YA03c=01234567000189\r\nUFPag_YA03d=SP\r\n");
    const std::string lote = nfe.ConverterLoteParaXml(tx2);
    EXPECT_EQ(ValidaEsquema(nfe.AssinarNota(lote), "nfe-v4_0/enviNFe_v4.00.xsd"), "");
    pugi::xml_document d;
    pugi::xml_node inf = Raiz(d, lote).child("NFe").child("infNFe");
    pugi::xml_node icms = inf.child("det").child("imposto").child("ICMS").child("ICMS15");
    std::string filhos;
    for (pugi::xml_node f : icms.children()) filhos += (filhos.empty() ? "" : " ") + std::string(f.name());
    EXPECT_EQ(filhos, "orig CST qBCMono adRemICMS vICMSMono qBCMonoReten adRemICMSReten vICMSMonoReten pRedAdRem motRedAdRem");
    EXPECT_STREQ(inf.child("total").child("ICMSTot").child_value("vICMSMonoReten"), "123.40");
    EXPECT_STREQ(inf.child("det").child("prod").child("DI").child_value("CPF"), "12345678909");
    EXPECT_STREQ(inf.child("pag").child("detPag").child_value("CNPJPag"), "01234567000189");

    // ICMS 53 (deferred single-phase) takes the deferral's own fields.
    std::string adiado = Le(Dados("nfe.tx2"));
    const std::string de = "CST_N12=00\r\nmodBC_N13=3\r\nvBC_N15=1000.00\r\npICMS_N16=12.00\r\nvICMS_N17=120.00\r\n";
    // Starts again from the fixture, as tx2 already carries the ICMS15 fields. Half of 617.00 is
    // deferred, which leaves 308.50 on each side. The text writes vICMSMonoOP and pDif_n42, while
    // the elements read below are vICMSMonoOp and pDif: letter case in the text does not decide
    // the element's name.
    adiado.replace(adiado.find(de), de.size(),
                   "CST_N12=53\r\nqBCMono_N37a=500.0000\r\nadRemICMS_N38=1.2340\r\nvICMSMonoOP_N41a=617.00\r\n"
                   "pDif_n42=50.00\r\nvICMSMonoDif_N43=308.50\r\nvICMSMono_N39=308.50\r\n");
    pugi::xml_document d53;
    pugi::xml_node g53 = Raiz(d53, nfe.ConverterLoteParaXml(adiado)).select_node("//ICMS53").node();
    EXPECT_STREQ(g53.child_value("vICMSMonoOp"), "617.00");
    EXPECT_STREQ(g53.child_value("pDif"), "50.00");
    EXPECT_STREQ(g53.child_value("vICMSMonoDif"), "308.50");
}

TEST_F(EmissaoNFe, SendReceiptAndAuthorisedNoteInTheRecipientFolder) {
    sefaz.LotesEmProcessamento(1);  // the first consultation finds the batch still in processing
    const std::string recibo = Envia("nfe.tx2");
    ASSERT_EQ(recibo.size(), 15u);
    std::vector<int> tentativas;
    pugi::xml_document d;
    // The callback is also prepared for calls with an empty reply, which are left out; what counts
    // is the attempts that brought an answer. One batch in processing and then the result give
    // attempts 1 and 2, and the third one allowed by the argument 2 is not made.
    pugi::xml_node r = Raiz(d, nfe.AguardarRecibo(recibo, 0, 2, 0, [&](int t, const std::string& resposta) {
        if (!resposta.empty()) tentativas.push_back(t);
    }));
    EXPECT_EQ(tentativas, (std::vector<int>{1, 2}));
    // 104 is the batch's status and 100 the note's own: a processed batch says nothing yet about
    // the note in it.
    EXPECT_STREQ(r.child_value("cStat"), "104");
    pugi::xml_node prot = r.child("protNFe").child("infProt");
    EXPECT_STREQ(prot.child_value("cStat"), "100");
    EXPECT_STREQ(prot.child_value("chNFe"), kChave.c_str());

    // the folder and the file name join directly, as the callers do
    const std::string arquivo = nfe.DiretorioXmlDestinatario + kChave + "-nfe.xml";
    ASSERT_TRUE(std::filesystem::exists(arquivo));
    const std::string proc = Le(arquivo);
    EXPECT_EQ(ValidaEsquema(proc, "nfe-v4_0/procNFe_v4.00.xsd"), "");
    // The signature must survive the wrapping into procNFe. Its digest covers the namespaces in
    // scope at infNFe, so a namespace added by the wrapper would break it.
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(proc, "NFe" + kChave), "");

    pugi::xml_document c;
    pugi::xml_node consulta = Raiz(c, nfe.ConsultarNF(kChave));
    EXPECT_STREQ(consulta.name(), "retConsSitNFe");
    EXPECT_STREQ(consulta.child_value("cStat"), "100");
}

TEST_F(EmissaoNFe, ReceiptStillInProcessingIsAskedTheGivenNumberOfTimes) {
    const std::string recibo = Envia("nfe.tx2");
    // Ten is more than the consultations made below (three and then one), so no call finds the
    // batch finished.
    sefaz.LotesEmProcessamento(10);
    // The counter belongs to the fake and runs on, hence the differences from this starting value.
    int antes = sefaz.ConsultasRecibo();
    std::string lote;
    EXPECT_EQ(ProtNFe(recibo, &lote), "");
    EXPECT_EQ(lote, "105");
    EXPECT_EQ(sefaz.ConsultasRecibo() - antes, 3);  // the first and two more
    pugi::xml_document d;
    nfe.AguardarRecibo(recibo, 0, 0, 0);
    EXPECT_EQ(sefaz.ConsultasRecibo() - antes, 4);  // no attempts left: asked once
    EXPECT_FALSE(std::filesystem::exists(nfe.GetDiretorioXmlDestinatario() + kChave + "-nfe.xml"));
}

TEST_F(EmissaoNFe, RejectedAndDeniedNotesLeaveNoAuthorisedFile) {
    const struct {
        int cStat;
        const char* motivo;
    } casos[] = {{539, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso"},
                 {302, "Uso Denegado: Irregularidade fiscal do destinatário"}};
    for (const auto& c : casos) {
        // Clears the folder at each round, so the check at its end speaks of this round's note
        // alone.
        std::filesystem::remove_all(nfe.GetDiretorioXmlDestinatario());
        sefaz.ResultadoDocumento(kChave, c.cStat, c.motivo);
        pugi::xml_document d;
        pugi::xml_node prot = Raiz(d, nfe.AguardarRecibo(Envia("nfe.tx2"), 0, 1, 0)).child("protNFe").child("infProt");
        EXPECT_EQ(prot.child_value("cStat"), std::to_string(c.cStat));
        EXPECT_STREQ(prot.child_value("xMotivo"), c.motivo);
        // A denial is recorded by the authority and has a protocol number; a rejection has none.
        // For 539 the node must be missing and for 302 it must be there.
        EXPECT_EQ(prot.child("nProt").empty(), c.cStat == 539);
        EXPECT_FALSE(std::filesystem::exists(nfe.GetDiretorioXmlDestinatario() + kChave + "-nfe.xml"));
    }
}

TEST_F(EmissaoNFe, SilentAuthorityIsATimeOut) {
    // The note is signed before the time-out is shortened, so the send below holds nothing but the
    // exchange with the authority.
    const std::string xml = nfe.AssinarNota(nfe.ConverterLoteParaXml(Le(Dados("nfe.tx2"))));
    nfe.TimeoutMs = 300;
    // The reply comes after 2000 ms and the component waits 300 ms: EspdTimeout is required, not
    // the general EspdError alone.
    sefaz.Atraso(2000);
    EXPECT_THROW(nfe.EnviarNF("1", xml), EspdTimeout);
    EXPECT_THROW(nfe.StatusDoServico(), EspdTimeout);
}

TEST_F(EmissaoNFe, ContingencyGoesToTheVirtualServiceOfTheMode) {
    // A refused mode must leave the previous one in force, as the next line checks.
    EXPECT_THROW(nfe.SetModoOperacao(moFSDA), EspdError);
    EXPECT_EQ(nfe.GetModoOperacao(), moNormal);
    // a note in SVC-AN form sent to the normal service is refused by the authority
    pugi::xml_document n;
    // Signed once and sent twice: the same text is refused in normal mode and accepted after the
    // change of mode, so the mode decides where it goes.
    const std::string svc = nfe.AssinarNota(nfe.ConverterLoteParaXml(Le(Dados("nfe_svcan.tx2"))));
    EXPECT_STREQ(Raiz(n, nfe.EnviarNF("1", svc)).child_value("cStat"), "570");

    nfe.SetModoOperacao(moSVCAN);
    pugi::xml_document d;
    pugi::xml_node r = Raiz(d, nfe.EnviarNF("1", svc));
    ASSERT_STREQ(r.child_value("cStat"), "103") << sefaz.UltimaRecusa();
    EXPECT_EQ(ProtNFe(r.child("infRec").child_value("nRec")), "100");
    nfe.StatusDoServico();
    // Mensagens() lists the paths the fake received, so the status call has to be the last one
    // before this check.
    EXPECT_EQ(sefaz.Mensagens().back(), "/SVCAN_NFeStatusServico/NFeStatusServico.asmx");
}

TEST_F(EmissaoNFe, EpecIsSignedSentAndItsReplyChecked) {
    nfe.SetModoOperacao(moEPEC);
    const std::string lote = nfe.ConverterLoteParaXml(Le(Dados("nfe_epec.tx2")));
    // The event is built from the converted batch and signed afterwards; the schema check that
    // follows is made on the signed text.
    const std::string epec = nfe.AssinarEPEC(nfe.MontarEPEC("1", lote, "-03:00", "2024-12-17T09:40:00"));
    EXPECT_EQ(ValidaEsquema(epec, "nfe_epec-v1_0/envEPEC_v1.00.xsd"), "");
    pugi::xml_document d;
    pugi::xml_node r = Raiz(d, nfe.EnviarEPEC(epec));
    EXPECT_STREQ(r.child("retEnvEvento").child("retEvento").child("infEvento").child_value("cStat"), "136");
    ASSERT_EQ(sefaz.EventosRegistrados().size(), 1u);
    // The record begins with the event type (6 characters), a space and the key (44); whatever
    // follows is left out of the comparison. The size was asserted above, so index 0 exists.
    EXPECT_EQ(sefaz.EventosRegistrados()[0].substr(0, 6 + 1 + 44), "110140 " + kChaveEPEC);

    // a refused EPEC is an error, never a silent contingency
    sefaz.StatusEPEC(467, "Rejeição: Dados da NF-e divergentes do EPEC");
    try {
        nfe.EnviarEPEC(epec);
        ADD_FAILURE() << "EPEC recusado aceito";
    } catch (const EspdError& e) {
        EXPECT_NE(e.Message.find("467"), std::string::npos) << e.Message;
    }
    // a note not made for EPEC cannot go as EPEC
    EXPECT_THROW(nfe.MontarEPEC("1", nfe.ConverterLoteParaXml(Le(Dados("nfe.tx2"))), "-03:00", "2024-12-17T09:40:00"),
                 EspdError);
}

TEST_F(EmissaoNFe, CancellationIsRegisteredAndLeavesItsEventFile) {
    pugi::xml_document a;
    pugi::xml_node prot = Raiz(a, nfe.AguardarRecibo(Envia("nfe.tx2"), 0, 1, 0)).child("protNFe").child("infProt");
    const std::string nProt = prot.child_value("nProt");
    ASSERT_EQ(nProt.size(), 15u);
    const std::string just = "Pedido cancelado pelo cliente antes da saída";

    pugi::xml_document e;
    // A wrong protocol number is well formed, so the request goes out and the authority's 222
    // comes back in the reply, not as an exception. It must leave no event file, and the correct
    // request after it must still be accepted.
    pugi::xml_node errado = Raiz(e, nfe.CancelarNFeEvento(kChave, "141000000000001", "1", "-03:00", 1,
                                                          "2024-12-17T10:00:00", just));
    EXPECT_STREQ(errado.child("retEnvEvento").child("retEvento").child("infEvento").child_value("cStat"), "222");
    EXPECT_FALSE(std::filesystem::exists(nfe.GetDiretorioXmlDestinatario() + kChave + "-caneve.xml"));

    pugi::xml_document c;
    pugi::xml_node r = Raiz(c, nfe.CancelarNFeEvento(kChave, nProt, "1", "-03:00", 1, "2024-12-17T10:00:00", just));
    EXPECT_STREQ(r.name(), "nfeResultMsg");
    EXPECT_STREQ(r.child("retEnvEvento").child("retEvento").child("infEvento").child_value("cStat"), "135")
        << sefaz.UltimaRecusa();
    // The file holds the event together with its registration, the form the procEventoCancNFe
    // schema describes; the consultation below then sees the note as cancelled.
    const std::string evento = Le(nfe.GetDiretorioXmlDestinatario() + kChave + "-caneve.xml");
    EXPECT_EQ(ValidaEsquema(evento, "nfe_evento_cancel-v1_0/procEventoCancNFe_v1.00.xsd"), "");
    pugi::xml_document s;
    EXPECT_STREQ(Raiz(s, nfe.ConsultarNF(kChave)).child_value("cStat"), "101");

    EXPECT_THROW(nfe.CancelarNFeEvento(kChave, nProt, "1", "-03:00", 1, "2024-12-17T10:00:00", "curta"), EspdError);
}

TEST_F(EmissaoNFe, NumberRangeVoidingAndServiceStatus) {
    pugi::xml_document d;
    // The year in four digits and the CNPJ with its punctuation are accepted as callers may write
    // them; the other call below gives the year in two digits.
    pugi::xml_node r = Raiz(d, nfe.InutilizarNF("", "2024", "12.345.678/0001-99", "55", "1", "10", "12",
                                                 "Numeração pulada por falha do sistema de faturamento"));
    EXPECT_STREQ(r.name(), "retInutNFe");
    EXPECT_STREQ(r.child("infInut").child_value("cStat"), "102") << sefaz.UltimaRecusa();
    ASSERT_EQ(sefaz.Inutilizacoes().size(), 1u);
    // The record starts with model, series and range, "55 1 10-12", which is exactly ten
    // characters.
    EXPECT_EQ(sefaz.Inutilizacoes()[0].substr(0, 10), "55 1 10-12");
    // The range runs backwards, from 12 to 10, and is refused by an exception.
    EXPECT_THROW(nfe.InutilizarNF("", "24", kCnpj, "55", "1", "12", "10", "Numeração pulada por falha do sistema"),
                 EspdError);

    pugi::xml_document s;
    pugi::xml_node st = Raiz(s, nfe.StatusDoServico());
    EXPECT_STREQ(st.name(), "retConsStatServ");
    EXPECT_STREQ(st.child_value("cStat"), "107");
    // A paused service is an answer like any other: the component hands back 108 and does not
    // throw.
    sefaz.StatusServico(108, "Serviço Paralisado Momentaneamente (curto prazo)");
    pugi::xml_document p;
    EXPECT_STREQ(Raiz(p, nfe.StatusDoServico()).child_value("cStat"), "108");
}

TEST_F(EmissaoNFe, CertificatePasswordNeverInAnError) {
    const std::string lote = nfe.ConverterLoteParaXml(Le(Dados("nfe.tx2")));
    // The password is changed after the conversion, so the failure comes from opening the
    // certificate at signing. The error is wanted; what it must not do is quote the password.
    nfe.SenhaCertificado = "senha-errada-123";
    try {
        nfe.AssinarNota(lote);
        ADD_FAILURE();
    } catch (const EspdError& e) {
        EXPECT_EQ(e.Message.find("senha-errada-123"), std::string::npos);
    }
    // With the right password the same component works again, so the failed opening left nothing
    // behind that would block it.
    nfe.SenhaCertificado = kSenha;
    EXPECT_GT(nfe.ValidadeCertificado(), 0);
}

TEST_F(EmissaoNFe, TheNoteBuildersOwnTextConvertsIntoTheLayoutsGroups) {
    // the text the NF-e builder writes for its two-item fixture note, as it stands
    pugi::xml_document d;
    pugi::xml_node inf = Raiz(d, nfe.ConverterLoteParaXml(Le(Dados("nfe_gerador.tx2")))).child("NFe").child("infNFe");
    ASSERT_EQ(inf.select_nodes("det").size(), 2u);
    // The second item is found by its nItem attribute and not by its position among the children.
    pugi::xml_node item2 = inf.find_child_by_attribute("det", "nItem", "2").child("imposto");
    EXPECT_TRUE(item2.child("ICMS").child("ICMS60").child("vBCSTRet"));
    EXPECT_FALSE(item2.child("ICMS").child("ICMS60").child("vBCSTDest"));  // not a value of that group
    EXPECT_STREQ(item2.child("IPI").child_value("cEnq"), "999");
    // IPI splits its fields: cEnq stands directly under IPI, and the CST in the inner group that
    // its code selects.
    EXPECT_STREQ(item2.child("IPI").child("IPINT").child_value("CST"), "53");
    EXPECT_TRUE(item2.child("PIS").child("PISNT"));
    EXPECT_EQ(inf.child("cobr").select_nodes("dup").size(), 2u);
    EXPECT_STREQ(inf.child("autXML").child_value("CPF"), "11122233344");
    EXPECT_STREQ(inf.child("det").child("prod").child_value("xPed"), "PC-778");
}

TEST_F(EmissaoNFe, ALaterConsultationByAnotherComponentCompletesTheAuthorisedFile) {
    // authorised, but its file lost; a resolve from another screen asks by key
    nfe.AguardarRecibo(Envia("nfe.tx2"), 0, 0, 0);
    // AguardarRecibo wrote this file on authorisation; removing it leaves the state in which the
    // note is authorised but the caller has no document.
    std::filesystem::remove(nfe.DiretorioXmlDestinatario + kChave + "-nfe.xml");
    // outro has neither converted, signed nor sent this note, so the signed text must reach it
    // from somewhere other than its own memory. The consultation has to put the whole authorised
    // document back, signature intact.
    TspdNFe outro;
    Configura(outro);
    pugi::xml_document c;
    EXPECT_STREQ(Raiz(c, outro.ConsultarNF(kChave)).child_value("cStat"), "100");
    const std::string proc = Le(outro.DiretorioXmlDestinatario + kChave + "-nfe.xml");
    EXPECT_EQ(ValidaEsquema(proc, "nfe-v4_0/procNFe_v4.00.xsd"), "");
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(proc, "NFe" + kChave), "");
}

// An NFC-e signed by the component carries its supplement: the QR code of its state's portal for
// its environment (version 2, online; offline with day, total and digest) hashed with the CSC,
// which never appears itself, and the key-consultation address.
TEST_F(EmissaoNFe, NfceGetsItsStatesQrCodeAndConsultationAddress) {
    // Model 65 in place of 55. The two keys have the same note number and differ in the emission
    // form, 1 online and 9 offline, and so in the check digit.
    const std::string chave = "41241212345678000199650010000012341000012343";
    const std::string chaveOff = "41241212345678000199650010000012349000012349";
    TspdNFCe nfce;
    Configura(nfce);
    const std::string csc = "0123456789ABCDEF0123456789ABCDEF";
    // The address carries this identifier without its leading zeros: "000001" appears there as
    // "1".
    nfce.IdToken = "000001";
    nfce.CSC = csc;

    // The hash as the address carries it: 20 bytes as 40 hexadecimal digits in upper case. b has
    // room for two digits and the terminating zero.
    auto sha1 = [](const std::string& s) {
        unsigned char d[20];
        unsigned int n = 0;
        EVP_Digest(s.data(), s.size(), d, &n, EVP_sha1(), nullptr);
        std::string r;
        char b[3];
        for (unsigned int i = 0; i < n; ++i) {
            std::snprintf(b, sizeof b, "%02X", d[i]);
            r += b;
        }
        return r;
    };
    const std::string assinado = nfce.AssinarNota(nfce.ConverterLoteParaXml(Le(Dados("nfce.tx2"))));
    EXPECT_EQ(ValidaEsquema(assinado, "nfe-v4_0/enviNFe_v4.00.xsd"), "");
    EXPECT_EQ(vs::edoc_vendor::VerificaAssinaturaXml(assinado, "NFe" + chave), "");
    EXPECT_EQ(assinado.find(csc), std::string::npos);
    {
        pugi::xml_document d;
        pugi::xml_node supl = Raiz(d, assinado).child("NFe").child("infNFeSupl");
        // The hash covers this text with the CSC appended directly, without a bar between them.
        // The address shows the text and the hash, so the portal, which knows the CSC, can repeat
        // the calculation.
        const std::string p = chave + "|2|2|1";
        EXPECT_EQ(std::string(supl.child_value("qrCode")),
                  "http://www.fazenda.pr.gov.br/nfce/qrcode?p=" + p + "|" + sha1(p + csc));
        EXPECT_STREQ(supl.child_value("urlChave"), "http://www.fazenda.pr.gov.br/nfce/consulta");
        // The supplement lies outside the signed infNFe but must stand before the Signature, as
        // the schema checked above requires.
        EXPECT_STREQ(supl.next_sibling().name(), "Signature");
    }

    // offline: day of issue, total and the hex of the signature's digest before the token
    nfce.DefineEnderecoServico(akHomologacao, "NFCeQRCode_PR", "https://nfce.exemplo.pr/qr");
    const std::string off = nfce.AssinarNota(nfce.ConverterLoteParaXml(Le(Dados("nfce_offline.tx2"))));
    EXPECT_EQ(ValidaEsquema(off, "nfe-v4_0/enviNFe_v4.00.xsd"), "");
    {
        pugi::xml_document d;
        pugi::xml_node nfe = Raiz(d, off).child("NFe");
        std::string digest = nfe.child("Signature").child("SignedInfo").child("Reference").child_value("DigestValue"), hex;
        char b[3];
        // The hexadecimal is of the characters of the Base64 text, not of the decoded digest: a
        // SHA-1 digest has 28 Base64 characters and gives 56 digits. The letters are lower case
        // here, unlike those of the hash.
        for (unsigned char c : digest) {
            std::snprintf(b, sizeof b, "%02x", c);
            hex += b;
        }
        // 17 is the day of issue and 1000.00 the note's total. The token identifier moves behind
        // the digest, and the hash again covers everything before it plus the CSC.
        const std::string p = chaveOff + "|2|2|17|1000.00|" + hex + "|1";
        EXPECT_EQ(std::string(nfe.child("infNFeSupl").child_value("qrCode")),
                  "https://nfce.exemplo.pr/qr?p=" + p + "|" + sha1(p + csc));
    }

    // without the CSC nothing is signed
    nfce.CSC.clear();
    EXPECT_THROW(nfce.AssinarNota(nfce.ConverterLoteParaXml(Le(Dados("nfce.tx2")))), EspdError);
    // nor for a state without a portal
    EXPECT_THROW(vs::edoc_vendor::PortalNFCe("XX", true, true), EspdError);
    EXPECT_EQ(vs::edoc_vendor::PortalNFCe("SP", false, false), "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica");
}
