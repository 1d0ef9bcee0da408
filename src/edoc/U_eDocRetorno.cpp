/*
 * Turns the delimited text lines of the manager service into outcome records and log lines. A line
 * is split by position, its access key yields the emission form and model, and the service's state
 * word and reason are reduced to a state letter. After a send or resolve, the contingency step
 * takes such a reading and overrides it when the line shows the document registered in
 * contingency. The log summary then picks its colour from the resulting letter. Nothing is kept
 * between calls; the tab's differences arrive in the context argument.
 */
#include "src/edoc/U_eDocRetorno.h"

#include <vector>

#include "platform/rtl/SysUtils.h"

namespace {

bool Tem(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

// Fields by position; the last one runs to the end of the line.
std::vector<std::string> Campos(const std::string& linha, const std::string& d, size_t maximo) {
    std::vector<std::string> out;
    size_t i = 0;
    // One slot is held back for the remainder: "a|b|c|d" with a maximum of 3 gives "a", "b" and
    // "c|d". An empty delimiter yields the whole line as one field, and a trailing delimiter
    // yields a final empty field.
    while (i <= linha.size() && out.size() + 1 < maximo) {
        size_t p = d.empty() ? std::string::npos : linha.find(d, i);
        if (p == std::string::npos) break;
        out.push_back(linha.substr(i, p - i));
        i = p + d.size();
    }
    if (i <= linha.size()) out.push_back(linha.substr(i));
    return out;
}

}  // namespace

std::string situacaoRetornoManager(const std::string& Situacao, const std::string& Motivo, bool EPEC, bool abaMDFe) {
    const std::string S = AnsiUpperCase(Situacao), M = AnsiUpperCase(Motivo);
    std::string r = Situacao;
    bool final = true;
    if (S == "ENCERRADA") r = "E";
    else if (S == "AUTORIZADA") r = "A";
    else if (S == "CANCELADA") r = "C";
    else if (S == "DENEGADA") r = "G";
    else final = false;
    // REJEITADA becomes "D", or "P" when the reason contains AUTORIZADO or the document is EPEC.
    // RECEBIDA without either, and INUTILIZADA with either, keep the service's own word.
    if (!final) {
        const bool autorizado = Tem(M, "AUTORIZADO") || EPEC;
        if ((S == "REJEITADA" || S == "INUTILIZADA") && !autorizado) r = "D";
        else if ((S == "REJEITADA" || S == "RECEBIDA") && autorizado) r = "P";
    }
    // A reason that says the document is still in the works decides, whatever the state word.
    if (Tem(M, "INDEVIDO") || Tem(M, "EXISTE CT-E JA AUTORIZADO") || Tem(M, "LOTE EM PROCESSAMENTO") ||
        Tem(M, "DUPLICIDADE"))
        r = "P";
    else if (abaMDFe && Tem(M, "POSTERIOR A DATA/HORA"))
        r = "P";
    return r;
}

void lerRetornoManager(const std::string& Linha, TRetornoManager& r, double id_documento, const TContextoRetorno& c) {
    // Cleared first so that nothing from an earlier document survives when the line is short or
    // the reading raises.
    r = TRetornoManager{};
    r.id_documento = id_documento;
    try {
        const bool marcaEPEC = Tem(Linha, " EPEC ");
        // Outside the MDF-e tab the thirteenth field holds XML, which may itself contain the
        // delimiter, so the split must stop there. MDF-e has two closing fields instead, hence 14.
        std::vector<std::string> f = Campos(Linha, c.delimitador, c.abaMDFe ? 14 : 13);
        // Missing fields read as empty, so a short line does not raise.
        auto campo = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
        r.protocolo = campo(0);
        r.chaveAcesso = campo(1);
        r.codigoRetorno = campo(2);
        r.descricaoRetorno = campo(3);
        r.situacao = campo(4);
        r.eMailEnviado = campo(5);
        r.destinatariosEmail = campo(6);
        r.dataCancelamento = campo(7);
        r.dataAutorizacao = campo(8);
        r.numero_documento = campo(9);
        r.serie_documento = campo(10);
        r.protocoloCancelamento = campo(11);
        const std::string& k = r.chaveAcesso;
        if (!k.empty()) r.digitoChaveAcesso = k.substr(k.size() - 1);
        // In the 44-digit access key, digits 21 and 22 are the document model and digit 35 is the
        // emission form. The length checks leave both empty for a shorter key.
        if (k.size() >= 35) r.formaEmissao = k.substr(34, 1);
        if (k.size() >= 22) r.modeloDocumento = k.substr(20, 2);
        // Only model 55, the NF-e, can be EPEC: either the line carries the word between spaces or
        // the key's emission form is 4.
        r.EPEC = r.modeloDocumento == "55" && (marcaEPEC || r.formaEmissao == "4");
        if (c.abaMDFe) {
            r.dataEncerramento = campo(12);
            r.protocoloEncerramento = campo(13);
        } else if (!Trim(campo(12)).empty()) {
            std::string xml = campo(12);
            // The first nine characters precede the XML and are dropped; a field no longer than
            // that gives an empty XML. Anything after the closing tag is cut below, and without
            // that tag the text stays whole.
            xml = xml.size() > 9 ? xml.substr(9) : std::string();
            const std::string fecho = c.contextoCTe ? "</cteProc>" : "</nfeProc>";
            size_t p = xml.find(fecho);
            if (p != std::string::npos) xml = xml.substr(0, p + fecho.size());
            r.xmlDestinatario = xml;
        }
        // Needs the EPEC flag set above, and must precede the description, which is looked up by
        // the resulting letter.
        r.situacao = situacaoRetornoManager(r.situacao, r.descricaoRetorno, r.EPEC, c.abaMDFe);
        if (!r.situacao.empty()) {
            if (c.abaNFSe)
                r.descricaoSituacao = r.situacao;
            else if (c.descricaoSituacao)
                r.descricaoSituacao = c.descricaoSituacao(r.situacao);
        }
    } catch (const std::exception& e) {
        throw Exception("Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \r" +
                        std::string(e.what()));
    }
}

void tratarRetornoContingencia(double id_documento, TRetornoManager& r, const std::string& F, const std::string& Linha,
                               const TContextoRetorno& c, const std::function<void(TRetornoManager&)>& Consulta) {
    try {
        const std::string L = AnsiUpperCase(Linha);
        // Judged on the given line even when Consulta supplies the reading.
        bool registrada = false;
        if (F == "FS-DA") registrada = Tem(L, "REGISTRADA") && Tem(L, "999");
        else if (F == "CONTINGENCIA") registrada = Tem(L, "REGISTRADA");
        else if (F == "DPEC") registrada = Tem(L, "DPEC") && Tem(L, "124") && Tem(L, "RECEBIDO");
        else if (F == "EPEC") registrada = Tem(L, "EPEC") && Tem(L, "124") && (Tem(L, "RECEBIDO") || Tem(L, "ENVIAD"));
        TRetornoManager lido;
        if (Consulta)
            Consulta(lido);
        else
            lerRetornoManager(Linha, lido, id_documento, c);
        // Works on a copy, so a failed reading leaves the caller's outcome untouched. Fields not
        // copied below, such as formaEmissao and modeloDocumento, keep the caller's values.
        TRetornoManager saida = r;
        saida.id_documento = id_documento;
        saida.protocolo = lido.protocolo;
        saida.chaveAcesso = lido.chaveAcesso;
        saida.digitoChaveAcesso = lido.digitoChaveAcesso;
        saida.codigoRetorno = lido.codigoRetorno;
        saida.descricaoRetorno = lido.descricaoRetorno;
        saida.situacao = lido.situacao;
        saida.descricaoSituacao = lido.descricaoSituacao;
        saida.eMailEnviado = lido.eMailEnviado;
        saida.destinatariosEmail = lido.destinatariosEmail;
        saida.descricaoFormaEmissao = lido.descricaoFormaEmissao;
        saida.dataCancelamento = lido.dataCancelamento;
        saida.dataAutorizacao = lido.dataAutorizacao;
        saida.numero_documento = lido.numero_documento;
        saida.serie_documento = lido.serie_documento;
        saida.xmlDestinatario = lido.xmlDestinatario;
        saida.EPEC = lido.EPEC;
        r = saida;
        if (r.EPEC && r.codigoRetorno == "468")
            r.descricaoRetorno += "\rPor Favor Aguarde o Compartilhamento do Evento EPEC pela Sefaz Nacional e Realize a "
                                  "Trasmissão da NFe Novamente.";
        // Comes last because registration outranks the reading: with F "EPEC" and a line
        // containing EPEC, 124 and RECEBIDO, the outcome becomes code 124, state "P", whatever was
        // read.
        if (registrada) {
            r.codigoRetorno = (F == "FS-DA" || F == "CONTINGENCIA") ? "999" : "124";
            r.situacao = "P";
            r.descricaoSituacao = "Processamento";
            r.descricaoRetorno = F == "CONTINGENCIA" ? "MDFe emitido em Contingência" : "NFe emitida em Contingência " + F;
            r.descricaoFormaEmissao = F;
        }
    } catch (const std::exception& e) {
        throw Exception("Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! \r" + std::string(e.what()));
    }
}

TLinhaLog exibirResultadoDocumento(const TRetornoManager& r, const std::string& L) {
    const std::string& N = r.numero_documento;
    const std::string& T = r.descricaoRetorno;
    const std::string code = Trim(r.codigoRetorno);
    const std::string& f = r.descricaoFormaEmissao;
    const bool contingencia = f == "FS-DA" || f == "DPEC" || f == "SCAN" || f == "EPEC";
    const std::string vermelho = L + ": " + N + " : Código " + code + "  " + T;
    // Must be tested before the next line, which also matches "P": in these contingency forms "P"
    // is a success and shows green without the code. Otherwise "P" is red, and unknown states are
    // black.
    if ((r.situacao == "P" && contingencia) || r.situacao == "C" || r.situacao == "A") return {L + ": " + N + " : " + T, clGreen};
    if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G") return {vermelho, clRed};
    return {vermelho, clBlack};
}

std::optional<TLinhaLog> verificarParalisacaoSefaz(const std::string& Retorno) {
    const std::string R = AnsiUpperCase(Retorno);
    // The word is required first because 108 or 109 could also occur inside a key or protocol. A
    // reply with the word but neither number gives nothing, and 108 wins if both appear.
    if (!Tem(R, "PARALISADO")) return std::nullopt;
    if (Tem(Retorno, "108")) return TLinhaLog{"SEFAZ: Serviço paralizado Momentaneamente", clRed};
    if (Tem(Retorno, "109")) return TLinhaLog{"SEFAZ: Serviço paralizado sem Previsão", clRed};
    return std::nullopt;
}
