// Consultation lines into outcomes: fields by position, the state rules as a table, the
// contingency adjustment, the summary line and the paralysis replies.

#include "src/edoc/U_eDocRetorno.h"

#include <gtest/gtest.h>

namespace {

// A 44-digit key of model 55 with emission form F.
std::string Chave(char forma, const std::string& modelo = "55") {
    // The literal has 34 characters, which puts the emission form at offset 34; eight more and the
    // closing "7" bring the key to 44. The model overwrites the two characters at offset 20, so it
    // must itself be two characters long.
    std::string k = "3520011234567800019955001000000012" + std::string(1, forma) + "00000001";
    k.replace(20, 2, modelo);
    return k + "7";
}

// The state is passed before the reason, but in the line the reason is field 3 and the state field
// 4, counting from zero. What is given as resto starts at field 12 and may hold bars of its own to
// add further fields.
std::string Linha(const std::string& chave, const std::string& situacao, const std::string& motivo,
                  const std::string& resto = "") {
    return "135200000000001|" + chave + "|100|" + motivo + "|" + situacao + "|S|a@b.com|||12|1||" + resto;
}

TContextoRetorno Contexto() {
    TContextoRetorno c;
    // Echoes the state it is asked about, so a test can see which letter the reader passed on: "A"
    // comes back as "texto A".
    c.descricaoSituacao = [](const std::string& s) { return "texto " + s; };
    return c;
}

TEST(Retorno, StateRules) {
    // Several rows differ in one input only, to isolate a rule. "CNPJ invalido" gives "D" under
    // emission form 1 but "P" under form 4, and the "posterior a data/hora" reason gives "D"
    // normally but "P" with the MDF-e flag. A state that no rule translates, such as "Enviada"
    // here, comes back as the word itself.
    struct Caso {
        std::string situacao, motivo;
        char forma;
        bool mdfe;
        std::string esperado;
    } casos[] = {
        {"Autorizada", "Autorizado o uso da NF-e", '1', false, "A"},
        {"Cancelada", "Cancelamento homologado", '1', false, "C"},
        {"Denegada", "Uso denegado", '1', false, "G"},
        {"Encerrada", "Encerramento homologado", '1', true, "E"},
        {"Rejeitada", "Duplicidade de NF-e", '1', false, "P"},
        {"Rejeitada", "Rejeição: Autorizado o uso ...", '1', false, "P"},
        {"Rejeitada", "Rejeição: CNPJ invalido", '1', false, "D"},
        {"Rejeitada", "Rejeição: CNPJ invalido", '4', false, "P"},
        {"Inutilizada", "Numero AUTORIZADO antes", '1', false, "Inutilizada"},
        {"Inutilizada", "Inutilizacao homologada", '1', false, "D"},
        {"Recebida", "Lote em processamento", '1', false, "P"},
        {"Enviada", "Aguardando", '1', false, "Enviada"},
        {"Rejeitada", "Data posterior a data/hora de recebimento", '1', false, "D"},
        {"Rejeitada", "Data posterior a data/hora de recebimento", '1', true, "P"},
        // a reason saying the document is still in the works wins over every state word
        {"Autorizada", "Autorizado: duplicidade resolvida", '1', false, "P"},
        {"Cancelada", "Lote em processamento", '1', false, "P"},
        {"Encerrada", "Evento posterior a data/hora do encerramento", '1', true, "P"},
    };
    for (const Caso& c : casos) {
        // A fresh result for each row, so no state is carried over from the row before.
        TRetornoManager r;
        TContextoRetorno ctx = Contexto();
        ctx.abaMDFe = c.mdfe;
        lerRetornoManager(Linha(Chave(c.forma), c.situacao, c.motivo), r, 5, ctx);
        EXPECT_EQ(r.situacao, c.esperado) << c.situacao << " / " << c.motivo;
    }
}

TEST(Retorno, FieldsByPositionAndWhatTheKeyTells) {
    TRetornoManager r;
    const std::string xml = "<![CDATA[<nfeProc><NFe/></nfeProc>]]>";
    lerRetornoManager(Linha(Chave('4'), "Autorizada", "Autorizado", xml), r, 77, Contexto());
    EXPECT_EQ(r.id_documento, 77);
    EXPECT_EQ(r.protocolo, "135200000000001");
    EXPECT_EQ(r.codigoRetorno, "100");
    EXPECT_EQ(r.numero_documento, "12");
    EXPECT_EQ(r.modeloDocumento, "55");
    EXPECT_EQ(r.formaEmissao, "4");
    EXPECT_EQ(r.digitoChaveAcesso, "7");
    EXPECT_TRUE(r.EPEC);
    EXPECT_EQ(r.xmlDestinatario, "<nfeProc><NFe/></nfeProc>");
    EXPECT_EQ(r.descricaoSituacao, "texto A");

    TContextoRetorno nfse = Contexto();
    nfse.abaNFSe = true;
    // This exception must not come out of the NFS-e read; the bare state letter stands as the
    // description instead. The line also stops after its fifth field, so the missing ones must
    // read as empty.
    nfse.descricaoSituacao = [](const std::string&) -> std::string { throw Exception("no query on this tab"); };
    lerRetornoManager("1|" + Chave('1') + "|100|ok|Autorizada", r, 1, nfse);
    EXPECT_EQ(r.descricaoSituacao, "A");
    EXPECT_EQ(r.eMailEnviado, "");

    TContextoRetorno mdfe = Contexto();
    mdfe.abaMDFe = true;
    // With the MDF-e flag on, fields 12 and 13 are the closing date and its protocol, where the
    // first line of this test had its XML. The result object is reused, so EPEC must be put back
    // to false.
    lerRetornoManager(Linha(Chave('1', "58"), "Encerrada", "ok", "01/02/2026|9999"), r, 1, mdfe);
    EXPECT_EQ(r.dataEncerramento, "01/02/2026");
    EXPECT_EQ(r.protocoloEncerramento, "9999");
    EXPECT_FALSE(r.EPEC);
}

TEST(Retorno, AFailingDescriptionIsRaisedWithTheLeadText) {
    TContextoRetorno c = Contexto();
    c.descricaoSituacao = [](const std::string&) -> std::string { throw Exception("ORA-00942"); };
    TRetornoManager r;
    try {
        lerRetornoManager(Linha(Chave('1'), "Autorizada", "ok"), r, 3, c);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \rORA-00942");
    }
    // The state was already worked out before the description was asked for, and it survives the
    // exception.
    EXPECT_EQ(r.situacao, "A");
}

TEST(Retorno, Contingency) {
    TRetornoManager r;
    tratarRetornoContingencia(9, r, "FS-DA", Linha(Chave('5'), "Registrada", "Registrada 999"), Contexto());
    EXPECT_EQ(r.situacao, "P");
    EXPECT_EQ(r.codigoRetorno, "999");
    EXPECT_EQ(r.descricaoRetorno, "NFe emitida em Contingência FS-DA");
    EXPECT_EQ(r.descricaoFormaEmissao, "FS-DA");

    std::string l468 = Linha(Chave('4'), "Rejeitada", "Aguardando EPEC");
    // Old and new pieces are both five characters long, so the fields behind the code keep their
    // places.
    l468.replace(l468.find("|100|"), 5, "|468|");
    tratarRetornoContingencia(9, r, "", l468, Contexto());
    EXPECT_NE(r.descricaoRetorno.find("Compartilhamento do Evento EPEC"), std::string::npos);
    // The code starts at offset 61: 15 protocol digits and a bar make 16, then come 44 key
    // characters and another bar. The code is 468 again, but under emission form 1 the EPEC text
    // of the previous call must be gone.
    tratarRetornoContingencia(9, r, "", Linha(Chave('1'), "Rejeitada", "x").replace(16 + 44 + 1, 3, "468"), Contexto());
    EXPECT_EQ(r.descricaoRetorno.find("EPEC"), std::string::npos);

    bool consultou = false;
    // An empty line makes the function call the callback to obtain the result, and the state set
    // there is kept.
    tratarRetornoContingencia(9, r, "", "", Contexto(), [&](TRetornoManager& lido) {
        consultou = true;
        lido.situacao = "A";
    });
    EXPECT_TRUE(consultou);
    EXPECT_EQ(r.situacao, "A");
    EXPECT_EQ(r.id_documento, 9);
}

TEST(Retorno, SummaryLineAndParalysis) {
    TRetornoManager r;
    r.numero_documento = "12";
    r.descricaoRetorno = "Rejeição";
    r.codigoRetorno = " 204 ";
    r.situacao = "D";
    // The code goes in untrimmed: its own trailing blank and the separator make the two spaces
    // before "Rejeição".
    EXPECT_EQ(exibirResultadoDocumento(r, "NFe").texto, "NFe: 12 : Código 204  Rejeição");
    EXPECT_EQ(exibirResultadoDocumento(r, "NFe").cor, clRed);
    r.situacao = "P";
    r.descricaoFormaEmissao = "EPEC";
    EXPECT_EQ(exibirResultadoDocumento(r, "NFe").cor, clGreen);
    EXPECT_EQ(exibirResultadoDocumento(r, "NFe").texto, "NFe: 12 : Rejeição");
    r.situacao = "Enviada";
    EXPECT_EQ(exibirResultadoDocumento(r, "NFe").cor, clBlack);

    // The code picks the wording, 108 for a momentary stop and 109 for one without forecast, but
    // the reply's text must speak of the stoppage too: "108|Rejeicao" gives an empty result.
    EXPECT_EQ(verificarParalisacaoSefaz("108|Servico Paralisado")->texto, "SEFAZ: Serviço paralizado Momentaneamente");
    EXPECT_EQ(verificarParalisacaoSefaz("109|paralisado")->texto, "SEFAZ: Serviço paralizado sem Previsão");
    EXPECT_FALSE(verificarParalisacaoSefaz("108|Rejeicao"));
}

}  // namespace
