// The tax authority's replies, written after the published layouts, read into the outcome
// records; the status letters and the text helpers.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/xml/ReceivedXml.h"
#include "src/edoc/U_ControleTipoDocumento.h"

namespace {

// Feeds hand-written reply texts to the readers of the tax authority's answers and compares the
// records they return, then checks how status codes become letters and words, and the date and tag
// helpers. The builders share one access key and fixed dates, so a test varies just the status,
// reason or event it is about. Replies nest one status inside another, and much of the checking is
// about which one wins and which field it lands in, since the readers differ there. A record may
// carry its lines in a heap list, which a Lido or an explicit delete frees.
const std::string kChave = "35240312345678000199550010000012341000012345";
const std::string kNs = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// Frees the reply list the parsers hand over.
struct Lido {
    // The list in XML is a raw pointer. Don't copy a Lido: both copies would delete the same list.
    TRetornoManager r;
    explicit Lido(TRetornoManager x) : r(std::move(x)) {}
    // Deleting a null XML does nothing, so a record without lines may be held as well.
    ~Lido() { delete r.XML; }
    const TRetornoManager* operator->() const { return &r; }
};

// An authorisation protocol received on 01/03/2024 at 10:00. Key, number and date are fixed, so
// entries of one batch differ just in status and reason.
std::string ProtNFe(const std::string& cStat, const std::string& motivo) {
    return "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
           "<chNFe>" + kChave + "</chNFe><dhRecbto>2024-03-01T10:00:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
           "<digVal>vFL68WETQ+mvj1aJAMDx+oVi928=</digVal><cStat>" + cStat + "</cStat><xMotivo>" + motivo +
           "</xMotivo></infProt></protNFe>";
}

// An event with its answer, as it stands inside a consultation. The root, the answer's element and
// the key's element change with the document model, hence the three name parameters. The event's
// date, 02/03/2024 11:30, differs from the authorisation's in ProtNFe, so a reader that mixes up
// the two is caught.
std::string ProcEvento(const std::string& raiz, const std::string& ret, const std::string& ch, const std::string& tipo,
                       const std::string& prot) {
    return "<" + raiz + " versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID" + tipo + kChave + "01\">"
           "<tpEvento>" + tipo + "</tpEvento></infEvento></evento><" + ret + " versao=\"1.00\">\n  <infEvento>"
           "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
           "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><" + ch + ">" + kChave + "</" + ch + ">"
           "<tpEvento>" + tipo + "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>1</nSeqEvento>"
           "<dhRegEvento>2024-03-02T11:30:00-03:00</dhRegEvento><nProt>" + prot + "</nProt></infEvento></" + ret +
           "></" + raiz + ">";
}

// A batch reply with two statuses: 128 for the batch itself, and the given cStat for the event
// inside it. A reader that stops at the first cStat it meets would return 128.
std::string RetEnvEvento(const std::string& cStat, const std::string& motivo) {
    return "<retEnvEvento versao=\"1.00\"" + kNs + "><idLote>1</idLote><tpAmb>2</tpAmb><verAplic>AN_1.0</verAplic>"
           "<cOrgao>91</cOrgao><cStat>128</cStat><xMotivo>Lote de evento processado</xMotivo>"
           "<retEvento versao=\"1.00\"><infEvento Id=\"ID891240000000009\"><tpAmb>2</tpAmb><verAplic>AN_1.0</verAplic>"
           "<cOrgao>91</cOrgao><cStat>" + cStat + "</cStat><xMotivo>" + motivo + "</xMotivo><chNFe>" + kChave +
           "</chNFe><tpEvento>210200</tpEvento><xEvento>Confirmacao da Operacao</xEvento><nSeqEvento>1</nSeqEvento>"
           "<CNPJDest>12345678000199</CNPJDest><dhRegEvento>2024-03-05T14:07:09-03:00</dhRegEvento>"
           "<nProt>891240000000009</nProt></infEvento></retEvento></retEnvEvento>";
}

}  // namespace

TEST(RetornoSefaz, StatusAndSendRepliesFillTheirFields) {
    // The service status puts its reason in descricaoRetorno, while LeRetornoEnvio below puts it
    // in descricaoSituacao. Code that shows the text has to know which reader filled the record.
    Lido st(LeRetornoStatusServico("<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsStatServ versao=\"4.00\"" + kNs +
                                   "><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat>"
                                   "<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
                                   "<dhRecbto>2024-03-05T14:07:09-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>"));
    EXPECT_EQ(st->situacao, "107");
    EXPECT_EQ(st->descricaoRetorno, "Serviço em Operação");
    ASSERT_NE(st->XML, nullptr);

    // A batch that was merely received: the reply has a receipt number, to be asked about later,
    // and no protocol.
    Lido lote(LeRetornoEnvio("<retEnviNFe versao=\"4.00\"" + kNs + "><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                             "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                             "<dhRecbto>2024-03-05T14:07:09-03:00</dhRecbto><infRec><nRec>351000012345678</nRec>"
                             "<tMed>1</tMed></infRec></retEnviNFe>"));
    EXPECT_EQ(lote->situacao, "103");
    EXPECT_EQ(lote->descricaoSituacao, "Lote recebido com sucesso");
    EXPECT_EQ(lote->recibo, "351000012345678");

    // The same reader also takes a reply that already holds the protocol. Key, number and date
    // come from the nested infProt, as the outer level has none of them.
    Lido cte(LeRetornoEnvio("<retCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><tpAmb>2</tpAmb>"
                            "<cUF>41</cUF><verAplic>PR</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"
                            "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>PR</verAplic><chCTe>" + kChave +
                            "</chCTe><dhRecbto>2024-03-05T14:07:09-03:00</dhRecbto><nProt>141240000000001</nProt>"
                            "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></retCTe>"));
    EXPECT_EQ(cte->chaveAcesso, kChave);
    EXPECT_EQ(cte->protocolo, "141240000000001");
    // The offset is dropped, not applied: 14:07:09-03:00 stays 14:07:09.
    EXPECT_EQ(cte->dataAutorizacao, "05/03/2024 14:07:09");
    EXPECT_EQ(cte->situacao, "100");
}

TEST(RetornoSefaz, ConsultationReadsAuthorisationAndOnlyTheEventsThatCount) {
    // The four last fields are the expected values; empty means the event must leave that field
    // alone.
    struct Case {
        std::string raiz, ret, ch, tipo;
        std::string protCanc, dataCanc, protEnc, dataEnc;
    };
    // The event type decides which pair is filled: 110111 the cancellation, 110112 the closing of
    // an MDF-e, 110110 neither. The surrounding reply stays a retConsSitNFe in all five cases, so
    // the reader has to recognise the CT-e and MDF-e events by their own elements.
    const std::vector<Case> cases = {
        {"procEventoNFe", "retEvento", "chNFe", "110111", "135240000000002", "02/03/2024 11:30:00", "", ""},
        {"procEventoNFe", "retEvento", "chNFe", "110110", "", "", "", ""},  // correction letter: nothing
        {"procEventoCTe", "retEventoCTe", "chCTe", "110111", "135240000000002", "02/03/2024 11:30:00", "", ""},
        {"procEventoMDFe", "retEventoMDFe", "chMDFe", "110111", "135240000000002", "02/03/2024 11:30:00", "", ""},
        {"procEventoMDFe", "retEventoMDFe", "chMDFe", "110112", "", "", "135240000000002", "02/03/2024 11:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raiz + " " + c.tipo);
        // Three levels carry a status here: the reply 101, the protocol 100 and the event 135.
        // Three dates differ as well: 05/03 for the reply, 01/03 for the authorisation and 02/03
        // for the event. A value taken from the wrong level therefore fails the comparison.
        std::string xml = "<retConsSitNFe versao=\"4.00\"" + kNs + ">\n  <tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                          "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF>"
                          "<dhRecbto>2024-03-05T14:07:09-03:00</dhRecbto><chNFe>" + kChave + "</chNFe>\n  " +
                          ProtNFe("100", "Autorizado o uso da NF-e") + "\n  " +
                          ProcEvento(c.raiz, c.ret, c.ch, c.tipo, "135240000000002") + "\n</retConsSitNFe>";
        Lido r(LeRetornoSefaz(xml));
        // The outer status stands, although the protocol that follows it still says 100,
        // authorised.
        EXPECT_EQ(r->situacao, "101");
        EXPECT_EQ(r->descricaoSituacao, "Cancelamento de NF-e homologado");
        EXPECT_EQ(r->chaveAcesso, kChave);
        // The authorisation keeps its own number and date even when an event of the same document
        // brings another protocol.
        EXPECT_EQ(r->protocolo, "135240000000001");
        EXPECT_EQ(r->dataAutorizacao, "01/03/2024 10:00:00");
        EXPECT_EQ(r->protocoloCancelamento, c.protCanc);
        EXPECT_EQ(r->dataCancelamento, c.dataCanc);
        EXPECT_EQ(r->protocoloEncerramento, c.protEnc);
        EXPECT_EQ(r->dataEncerramento, c.dataEnc);
        // The line breaks in the text leave the root's tags on lines of their own, and the list
        // must begin and end with exactly those.
        EXPECT_EQ(r->XML->Strings(0), "<retConsSitNFe versao=\"4.00\"" + kNs + ">");
        EXPECT_EQ(r->XML->Strings(r->XML->Count() - 1), "</retConsSitNFe>");
    }
}

TEST(RetornoSefaz, EventRepliesOfTheRecipientsManifestation) {
    struct Case {
        std::string cStat, motivo;
    };
    // One accepted and two refused events. The builder gives the refused ones a protocol and a
    // date too, so the expectations below hold for the three alike.
    for (const Case& c : std::vector<Case>{{"135", "Evento registrado e vinculado a NF-e"},
                                           {"573", "Rejeição: Duplicidade de evento"},
                                           {"596", "Rejeição: Evento apresentado fora do prazo"}}) {
        // The reply sits inside the web service's result element, so the reader has to look below
        // the root for it.
        std::string xml = "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4\">" +
                          RetEnvEvento(c.cStat, c.motivo) + "</nfeResultMsg>";
        Lido s(LeRetornoSefaz(xml));
        EXPECT_EQ(s->situacao, c.cStat);  // the event's status, not the batch's 128
        EXPECT_EQ(s->descricaoSituacao, c.motivo);
        EXPECT_EQ(s->chaveAcesso, kChave);
        // The event's protocol lands in the cancellation fields although type 210200 confirms the
        // operation, and it does so for the refusals as well. A filled protocoloCancelamento alone
        // thus proves neither a cancellation nor an accepted event; look at situacao.
        EXPECT_EQ(s->protocoloCancelamento, "891240000000009");
        EXPECT_EQ(s->dataCancelamento, "05/03/2024 14:07:09");
        // Read without its lines: the same record, and no list to free.
        const TRetornoManager semLinhas = LeRetornoSefaz(xml, false);
        EXPECT_EQ(semLinhas.XML, nullptr);
        EXPECT_EQ(semLinhas.situacao, s->situacao);
        EXPECT_EQ(semLinhas.descricaoSituacao, s->descricaoSituacao);
        EXPECT_EQ(semLinhas.chaveAcesso, s->chaveAcesso);
        EXPECT_EQ(semLinhas.protocoloCancelamento, s->protocoloCancelamento);
        EXPECT_EQ(semLinhas.dataCancelamento, s->dataCancelamento);
        ASSERT_NE(s->XML, nullptr);

        // The same text through the event reader: the status moves to codigoRetorno and situacao
        // stays empty. The description joins reason and event name with ". ", as in "Evento
        // registrado e vinculado a NF-e. Confirmacao da Operacao".
        Lido e(LeRetornoEvento(xml));
        EXPECT_EQ(e->codigoRetorno, c.cStat);
        EXPECT_EQ(e->situacao, "");
        EXPECT_EQ(e->descricaoRetorno, c.motivo + ". Confirmacao da Operacao");
    }
    // retEvento as a root child: the status goes to situacao
    Lido direto(LeRetornoEvento("<procEventoNFe versao=\"1.00\"" + kNs + "><evento/>"
                                "<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat>"
                                "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + kChave +
                                "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento>"
                                "<nProt>135240000000003</nProt></infEvento></retEvento></procEventoNFe>"));
    EXPECT_EQ(direto->situacao, "135");
    EXPECT_EQ(direto->codigoRetorno, "");
    EXPECT_EQ(direto->descricaoRetorno, "Evento registrado e vinculado a NF-e. Cancelamento registrado");
    EXPECT_EQ(direto->protocoloCancelamento, "135240000000003");
    // without xEvento the reason alone
    Lido semEvento(LeRetornoEvento("<procEventoNFe><retEvento><infEvento><cStat>135</cStat>"
                                   "<xMotivo>Evento registrado</xMotivo></infEvento></retEvento></procEventoNFe>"));
    EXPECT_EQ(semEvento->descricaoRetorno, "Evento registrado");
}

TEST(RetornoSefaz, CTeEventAndVoidingReplies) {
    // Here the event's answer is the root itself. Its number and date go to protocolo and
    // dataAutorizacao, not to the cancellation fields LeRetornoSefaz uses, and they are read
    // although 631 is a refusal.
    Lido des(LeRetornoEventoCTe("<retEventoCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">"
                                "<infEvento><tpAmb>2</tpAmb><verAplic>RS</verAplic><cOrgao>43</cOrgao><cStat>631</cStat>"
                                "<xMotivo>Rejeição: Duplicidade de evento</xMotivo><chCTe>" + kChave + "</chCTe>"
                                "<tpEvento>610110</tpEvento><nSeqEvento>1</nSeqEvento>"
                                "<dhRegEvento>2024-03-05T14:07:09-03:00</dhRegEvento><nProt>143240000000001</nProt>"
                                "</infEvento></retEventoCTe>"));
    EXPECT_EQ(des->situacao, "631");
    EXPECT_EQ(des->descricaoSituacao, "Rejeição: Duplicidade de evento");
    EXPECT_EQ(des->chaveAcesso, kChave);
    EXPECT_EQ(des->protocolo, "143240000000001");
    EXPECT_EQ(des->dataAutorizacao, "05/03/2024 14:07:09");

    // The batch form under an unknown root: the event's 135 wins over the batch's 128, and the
    // reason now goes to descricaoRetorno instead of descricaoSituacao.
    Lido lote(LeRetornoEventoCTe("<resposta>" + RetEnvEvento("135", "Evento registrado") + "</resposta>"));
    EXPECT_EQ(lote->situacao, "135");
    EXPECT_EQ(lote->descricaoRetorno, "Evento registrado");

    // A voiding reply keeps everything inside infInut. Its status goes to codigoRetorno, so code
    // that looks at situacao finds nothing about the outcome there.
    Lido inut(LeRetornoInutilizacao("<retInutNFe versao=\"4.00\"" + kNs + "><infInut><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                                    "<cStat>102</cStat><xMotivo>Inutilização de número homologado</xMotivo><cUF>35</cUF>"
                                    "<ano>24</ano><CNPJ>12345678000199</CNPJ><mod>55</mod><serie>1</serie>"
                                    "<nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2024-03-05T14:07:09-03:00</dhRecbto>"
                                    "<nProt>135240000000004</nProt></infInut></retInutNFe>"));
    EXPECT_EQ(inut->codigoRetorno, "102");
    EXPECT_EQ(inut->descricaoRetorno, "Inutilização de número homologado");
    EXPECT_EQ(inut->protocolo, "135240000000004");
    EXPECT_EQ(inut->dataAutorizacao, "05/03/2024 14:07:09");
}

TEST(RetornoSefaz, BatchReceiptFillsAsManyEntriesAsAsked) {
    // Three protocols, of which the middle one is denied. Asking for two and then for four covers
    // a reply with more entries than wanted and one with fewer.
    std::string xml = "<retConsReciNFe versao=\"4.00\"" + kNs + "><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                      "<nRec>351000012345678</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                      "<dhRecbto>2024-03-05T14:07:09-03:00</dhRecbto>" +
                      ProtNFe("100", "Autorizado o uso da NF-e") + ProtNFe("110", "Uso Denegado") +
                      ProtNFe("100", "Terceira") + "</retConsReciNFe>";
    // The size asked for sets the length of protNFe: the third protocol, "Terceira", is left out.
    TRetornoRecibo r = LeRetornoRecibo(xml, 2);
    ASSERT_EQ(r.protNFe.size(), 2u);
    EXPECT_EQ(r.nRec, "351000012345678");
    EXPECT_EQ(r.cStat, "104");
    // The reply's own date; the entries keep the date of their protocol, 01/03/2024.
    EXPECT_EQ(r.dhRecbto, "05/03/2024 14:07:09");
    // The reply says 35, yet this field stays empty, so the state can't be taken from the record.
    EXPECT_EQ(r.cUF, "");
    EXPECT_EQ(r.protNFe[0].situacao, "100");
    EXPECT_EQ(r.protNFe[1].situacao, "110");
    EXPECT_EQ(r.protNFe[1].descricaoSituacao, "Uso Denegado");
    EXPECT_EQ(r.protNFe[1].dataAutorizacao, "01/03/2024 10:00:00");
    // The entries own their line lists and no Lido holds them, so they are freed by hand.
    for (auto& p : r.protNFe) delete p.XML;

    TRetornoRecibo poucos = LeRetornoRecibo(xml, 4);
    ASSERT_EQ(poucos.protNFe.size(), 4u);
    // Entries 0 to 2 come from the reply and entry 3 is a blank filler. A caller that asks for
    // more than was sent must expect an empty situacao and a null XML.
    EXPECT_EQ(poucos.protNFe[3].situacao, "");
    EXPECT_EQ(poucos.protNFe[3].XML, nullptr);
    for (auto& p : poucos.protNFe) delete p.XML;
}

TEST(RetornoSefaz, DistributedDocumentsAndTheirCompressedText) {
    // An empty evento means the document is no event; situacao and chave are the expected fields
    // of the record.
    struct Case {
        std::string nome, xml, situacao, chave, evento;
    };
    // The key is expected just from the processed NF-e. The summaries and events that carry a
    // chNFe still read with an empty chaveAcesso, so a caller has to get the key from elsewhere
    // for those. A summary's situacao is its cSitNFe, the one-digit 3, not a three-digit cStat.
    const std::vector<Case> cases = {
        {"reply without documents",
         "<retDistDFeInt versao=\"1.01\"" + kNs + "><tpAmb>2</tpAmb><verAplicativo>1.4.0</verAplicativo>"
         "<cStat>137</cStat><xMotivo>Nenhum documento localizado</xMotivo><dhResp>2024-03-05T14:07:09-03:00</dhResp>"
         "<ultNSU>000000000000000</ultNSU><maxNSU>000000000000000</maxNSU></retDistDFeInt>",
         "137", "", ""},
        {"processed NF-e", "<nfeProc versao=\"4.00\"" + kNs + "><NFe><infNFe/></NFe>" +
                               ProtNFe("100", "Autorizado o uso da NF-e") + "</nfeProc>",
         "100", kChave, ""},
        {"summary of a cancelled NF-e",
         "<resNFe versao=\"1.01\"" + kNs + "><chNFe>" + kChave + "</chNFe><CNPJ>12345678000199</CNPJ>"
         "<xNome>Fornecedor</xNome><IE>1</IE><dhEmi>2024-03-01T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>10.00</vNF>"
         "<digVal>x</digVal><dhRecbto>2024-03-01T10:00:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
         "<cSitNFe>3</cSitNFe></resNFe>",
         "3", "", ""},
        {"CT-e consultation", "<retConsSitCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">"
                              "<tpAmb>2</tpAmb><verAplic>RS</verAplic><cStat>101</cStat>"
                              "<xMotivo>Cancelamento de CT-e homologado</xMotivo><cUF>43</cUF></retConsSitCTe>",
         "101", "", ""},
        // An event of the key is read by its type: a cancellation cancels, a confirmation does not.
        {"cancellation event", "<procEventoNFe versao=\"1.00\"" + kNs + "><evento versao=\"1.00\"><infEvento><chNFe>" +
                                   kChave + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento></infEvento>"
                                   "</evento></procEventoNFe>",
         "", "", "CANCELADA"},
        {"summary of a confirmation", "<resEvento versao=\"1.01\"" + kNs + "><chNFe>" + kChave +
                                          "</chNFe><tpEvento>210200</tpEvento><nSeqEvento>1</nSeqEvento></resEvento>",
         "", "", "AUTORIZADA"},
        // White space beside a comment, or alone in an element, is no value; a CDATA section is.
        {"processed NF-e with comments in its values",
         "<nfeProc versao=\"4.00\"" + kNs + ">\n  <NFe><infNFe/></NFe>\n  <protNFe versao=\"4.00\"><infProt>"
         "<chNFe>\n  <!-- chave -->" + kChave + "</chNFe><cStat> <?situacao?>100</cStat></infProt></protNFe>\n</nfeProc>",
         "100", kChave, ""},
        {"summary with its situation in CDATA", "<resNFe versao=\"1.01\"" + kNs + "><cSitNFe><![CDATA[3]]></cSitNFe></resNFe>",
         "3", "", ""},
        {"summary with a blank situation", "<resNFe versao=\"1.01\"" + kNs + "><cSitNFe>  </cSitNFe></resNFe>", "", "", ""},
        {"cancellation event with a comment before its type",
         "<procEventoNFe versao=\"1.00\"" + kNs + "><evento versao=\"1.00\"><infEvento><tpEvento>\n<!-- tipo -->110111"
         "</tpEvento></infEvento></evento></procEventoNFe>",
         "", "", "CANCELADA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        Lido r(LeRetornoDistribuicaoDFe(c.xml));
        EXPECT_EQ(r->situacao, c.situacao);
        EXPECT_EQ(r->chaveAcesso, c.chave);
        EXPECT_EQ(SituacaoEventoDistribuicao(c.xml), c.evento);
        // Both read at once, the same.
        std::string evento = "?";
        // The "?" is no result the reader gives. It shows that the argument is overwritten even
        // when the document is no event and the answer is empty.
        Lido e(LeRetornoDistribuicaoDFe(c.xml, evento));
        EXPECT_EQ(e->situacao, c.situacao);
        EXPECT_EQ(e->chaveAcesso, c.chave);
        EXPECT_EQ(evento, c.evento);
        // And from the document's received parse, which keeps comments and white space.
        pugi::xml_document d;
        // An empty text means the parse succeeded.
        ASSERT_EQ(ParseReceivedXml(d, c.xml), "");
        evento = "?";
        // The element is a handle into d, so d has to stay alive while the reader works on it.
        Lido p(LeRetornoDistribuicaoDFe(d.document_element(), evento));
        EXPECT_EQ(p->situacao, c.situacao);
        EXPECT_EQ(p->chaveAcesso, c.chave);
        EXPECT_EQ(evento, c.evento);
    }
    std::string lote = "<retDistDFeInt versao=\"1.01\"" + kNs + "><tpAmb>2</tpAmb><cStat>138</cStat>"
                       "<xMotivo>Documento localizado</xMotivo><ultNSU>000000000000002</ultNSU>"
                       "<maxNSU>000000000000002</maxNSU><loteDistDFeInt>"
                       "<docZip NSU=\"000000000000001\" schema=\"procNFe_v4.00.xsd\">H4sIAAAA</docZip>"
                       "<docZip NSU=\"000000000000002\" schema=\"procEventoNFe_v1.00.xsd\">H4sIBBBB</docZip>"
                       "</loteDistDFeInt></retDistDFeInt>";
    // The first docZip is returned as it stands, still encoded, and the second is ignored.
    EXPECT_EQ(ExtraiDocZip(lote), "H4sIAAAA");
    // A well-formed reply without a docZip gives an empty text, not an exception, so "nothing to
    // fetch" can be told from a broken reply.
    EXPECT_EQ(ExtraiDocZip(cases[0].xml), "");
}

TEST(RetornoSefaz, TextThatIsNotAReplyRaises) {
    // Plain text, such as a server's error page, must not turn into a record with empty fields.
    EXPECT_THROW(LeRetornoSefaz("Erro interno do servidor"), Exception);
    // The status 138 is already readable here, but the text breaks off after it. Accepting it
    // would report documents that never arrived.
    EXPECT_THROW(LeRetornoDistribuicaoDFe("<retDistDFeInt><cStat>138"), Exception);
    std::string evento;
    EXPECT_THROW(LeRetornoDistribuicaoDFe("<procEventoNFe><tpEvento>110111", evento), Exception);
    // A reply that declares an external entity is refused as a whole; it is not read with the
    // entity filled in or left out.
    EXPECT_THROW(LeRetornoSefaz("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>"), Exception);
    // Empty text is no reply at all and raises, unlike a reply that merely holds no document.
    EXPECT_THROW(ExtraiDocZip(""), Exception);
}

TEST(RetornoSefaz, StatusLetters) {
    struct Case {
        int codigo;
        const char* letra;
    };
    // The letter depends on the number alone. 135 gives "C", although the replies to a
    // confirmation above carry 135 too, so the letter doesn't tell which event was registered.
    // Codes without a letter of their own, such as 0 and 999, fall to "D". Codes 1 to 3 are mapped
    // beside the three-digit ones, since a summary's situation has one digit.
    for (const Case& c : std::vector<Case>{{1, "A"},   {100, "A"}, {138, "A"}, {3, "C"},   {101, "C"}, {135, "C"},
                                           {151, "C"}, {103, "P"}, {104, "P"}, {105, "P"}, {204, "P"}, {501, "P"},
                                           {110, "G"}, {132, "E"}, {656, "X"}, {2, "D"},   {999, "D"}, {0, "D"}})
        EXPECT_EQ(SituacaoPorCodigoRetorno(c.codigo), c.letra) << c.codigo;
}

TEST(RetornoSefaz, AKeyReadsAsAuthorisedOnlyWhenTheAuthoritySaysSo) {
    struct Case {
        const char* situacao;
        const char* resultado;  // nullptr: refused
    };
    // Not the same mapping as the letters: 2 gives "D" there but CANCELADA here. Whatever is
    // neither authorised nor cancelled is refused, including 137 (nothing found), 656 and an empty
    // status, so a failed query can't pass for an authorised key.
    for (const Case& c : std::vector<Case>{{"100", "AUTORIZADA"}, {"150", "AUTORIZADA"}, {"1", "AUTORIZADA"},
                                           {"653", "CANCELADA"},  {"101", "CANCELADA"},  {"135", "CANCELADA"},
                                           {"151", "CANCELADA"},  {"2", "CANCELADA"},    {"3", "CANCELADA"},
                                           {"137", nullptr},      {"656", nullptr},      {"217", nullptr},
                                           {"", nullptr},         {"999", nullptr}}) {
        TRetornoManager r;
        r.situacao = c.situacao;
        // The same text goes with every status, even the authorised ones, so the result has to
        // come from situacao and not from the description.
        r.descricaoSituacao = "Nenhum documento localizado";
        r.chaveAcesso = kChave;
        if (c.resultado) {
            EXPECT_EQ(SituacaoChaveSefaz(r), c.resultado) << c.situacao;
        } else {
            // Caught by hand rather than with EXPECT_THROW because the message matters: it must
            // name the key, so that the user knows which document was refused.
            try {
                SituacaoChaveSefaz(r);
                ADD_FAILURE() << "accepted " << c.situacao;
            } catch (const Exception& e) {
                EXPECT_NE(e.Message.find(kChave), std::string::npos) << e.Message;
            }
        }
    }
}

TEST(RetornoSefaz, DateAndTagHelpers) {
    // The offset is cut off without converting the time, and the next line shows that a text
    // without one reads the same way.
    EXPECT_EQ(FormataDataHoraRetorno("2024-03-05T14:07:09-03:00"), "05/03/2024 14:07:09");
    EXPECT_EQ(FormataDataHoraRetorno("2024-12-31T23:59:59"), "31/12/2024 23:59:59");
    // The offset is appended as given, and an empty one adds nothing. A date without a time is
    // written out as midnight.
    EXPECT_EQ(FormataDataHoraXML(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0), "-03:00"), "2024-03-05T14:07:09-03:00");
    EXPECT_EQ(FormataDataHoraXML(EncodeDate(2024, 3, 5), ""), "2024-03-05T00:00:00");

    const std::string xml = "<retEvento><cStat>135</cStat><nProt>891240000000009</nProt></retEvento>";
    // The tag names are passed without their ">", and the helper leaves it out of the value: the
    // result is 891240000000009, not >891240000000009.
    EXPECT_EQ(ExtraiValorTag(xml, "<nProt", "</nProt"), "891240000000009");
    EXPECT_EQ(ExtraiValorTag(xml, "<cStat", "</cStat"), "135");
    EXPECT_EQ(ExtraiValorTag(xml, "<xMotivo", "</xMotivo"), "");
    // Without an end tag there is no value; the rest of the text is not returned in its place.
    EXPECT_EQ(ExtraiValorTag("<nProt>123", "<nProt", "</nProt"), "");
    // The end tag found here stands before the start tag. It must not be paired with it, as the
    // length between them would be negative.
    EXPECT_EQ(ExtraiValorTag("</nProt><nProt>1", "<nProt", "</nProt"), "");
}
