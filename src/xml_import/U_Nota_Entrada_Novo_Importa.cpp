// From the inbox to an inbound invoice: the authority's check of the document, the forced
// download, the refusals, the layout version and the GTVe mark, the import form; and the
// manual load of XML files, which must be signed documents whose key is their own.

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <string_view>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Verificacao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/xml/ReceivedXml.h"
#include "src/core/C_Global_Form.h"
#include "src/core/Rotinas.h"
#include "src/core/U_DataModule_Library.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/AceiteDocumento.h"
#include "src/xml_import/GeracaoImportacao.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/QuadroImportacaoXml.h"
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"

using nota_entrada_detalhe::Executa;
using nota_entrada_detalhe::TConsultaTemp;

namespace {

using Formulario = std::unique_ptr<TQuadroImportacaoXml, TComponentFree>;

// Walks a path such as "ide/toma3/toma" one level at a time, taking the first child element whose
// local name matches each part. A missing level leaves n null, which ends the loop, so the caller
// gets a null node rather than an error. Where an element repeats, only its first occurrence is
// ever followed.
pugi::xml_node Filho(pugi::xml_node n, const std::string& caminho) {
    size_t i = 0;
    while (n) {
        size_t j = caminho.find('/', i);
        // The last part has no slash after it, so it runs to the end of the string; for
        // "ide/toma4" the parts are "ide" (i = 0, j = 3) and then "toma4" (i = 4, j = npos).
        const std::string parte = caminho.substr(i, j == std::string::npos ? std::string::npos : j - i);
        pugi::xml_node achado;
        for (pugi::xml_node c : n.children())
            if (c.type() == pugi::node_element && NomeLocal(c.name()) == parte) {
                achado = c;
                break;
            }
        // Assigned even when nothing matched: the null node is what stops the walk at the next
        // test of the loop.
        n = achado;
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return n;
}

std::string Texto(pugi::xml_node n, const std::string& caminho) { return XmlElementText(Filho(n, caminho)); }

// The information element of a processed document (or of the bare document).
pugi::xml_node Informacao(const pugi::xml_document& d, bool& cte) {
    // The root alone decides the kind: cteProc or CTe set cte, and any other root is treated as an
    // NF-e. A root that is neither finds no NFe child and gives a null node, which callers must
    // test before trusting the flag.
    pugi::xml_node raiz = d.document_element();
    cte = NomeLocal(raiz.name()) == "cteProc" || NomeLocal(raiz.name()) == "CTe";
    const std::string doc = cte ? "CTe" : "NFe", inf = cte ? "infCte" : "infNFe";
    // A bare document is its own NFe or CTe element; a processed one holds it as a child beside
    // the protocol.
    pugi::xml_node n = NomeLocal(raiz.name()) == doc ? raiz : Filho(raiz, doc);
    return Filho(n, inf);
}

// Pads on the left with zeros and never cuts: "7" at width 3 gives "007", while "1234" at width 3
// stays "1234". VerificaDocumento relies on this, since an overlong field then makes the rebuilt
// key differ instead of being silently shortened.
std::string Preenche(const std::string& v, size_t n) { return v.size() >= n ? v : std::string(n - v.size(), '0') + v; }

TDateTime DataHoraXml(const std::string& v) {
    // Nineteen characters are the date and time without the offset, as in "2024-03-15T10:20:30";
    // anything shorter counts as no date. The zero returned here is the value
    // btnImportarManualClick takes as "no issue date".
    if (v.size() < 19) return TDateTime(0);
    try {
        // Fields are read by fixed position (year at 0, month at 5, day at 8, hour at 11, minute
        // at 14, second at 17); the separators are not checked and a time zone offset after them
        // is ignored, so the result is the document's own local time.
        return EncodeDateTime(std::stoi(v.substr(0, 4)), std::stoi(v.substr(5, 2)), std::stoi(v.substr(8, 2)),
                              std::stoi(v.substr(11, 2)), std::stoi(v.substr(14, 2)), std::stoi(v.substr(17, 2)), 0);
    } catch (const std::exception&) {
        // std::stoi throws on a field without digits, and that becomes the same zero as a missing
        // date.
        return TDateTime(0);
    }
}

// A number as the layouts write it (dot as the decimal separator); 0 when it is none.
double NumeroXml(const std::string& v) {
    std::istringstream in(v);
    // A stream starts with the program's global locale, where a comma may be the decimal
    // separator; the classic locale makes "1234.56" read as 1234.56 whatever the user's settings
    // are.
    in.imbue(std::locale::classic());
    double d = 0;
    return in >> d ? d : 0;
}

// Logs the refusal and ends the whole import at once.
[[noreturn]] void Recusa(TCaixaEntradaXML* c, const std::string& texto) {
    c->Log(texto, clRed);
    // Abort raises EAbort. b_importa_notaClick catches it and returns without searching again, so
    // the line just logged is the last thing the import does.
    Abort();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Documents

namespace {

// d: the document's text, parsed.
std::string CNPJDestinatario(const pugi::xml_document& d, const std::string& Especie) {
    // Especie is compared as "NFe" in mixed case, the spelling LeXmlManual sets, not the upper
    // case of the inbox's ESPECIE column. An Especie that disagrees with the document's root gives
    // an empty result, which GravaXmlManual refuses.
    bool cte = false;
    pugi::xml_node inf = Informacao(d, cte);
    if (Especie == "NFe") return cte ? "" : Texto(inf, "dest/CNPJ");
    if (!cte) return "";
    // toma4 is the "other" taker and carries its own CNPJ.
    if (pugi::xml_node t4 = Filho(inf, "ide/toma4")) return Texto(t4, "CNPJ");
    const std::string toma = Texto(inf, "ide/toma3/toma");
    // The order matters: the digit in toma is the index into this list, so "0" is the sender (rem)
    // and "3" the recipient (dest).
    const char* partes[] = {"rem", "exped", "receb", "dest"};
    // A CT-e without toma3 falls back to index 0, the sender. atoi is only a first reading: the
    // next test drops longer or non-digit text before i is used as an index, so "4" or "12" gives
    // an empty CNPJ.
    int i = toma.empty() ? 0 : std::atoi(toma.c_str());
    if (toma.size() > 1 || (!toma.empty() && !std::isdigit(static_cast<unsigned char>(toma[0]))) || i < 0 || i > 3) return "";
    return Texto(inf, std::string(partes[i]) + "/CNPJ");
}

}  // namespace

std::string CNPJDestinatarioXml(const std::string& Xml, const std::string& Especie) {
    pugi::xml_document d;
    // Text that does not parse gives an empty CNPJ, the same answer as a document that names none.
    if (!ParseReceivedXml(d, Xml).empty()) return "";
    return CNPJDestinatario(d, Especie);
}

std::string VersaoXmlNFe(const std::string& Xml) {
    // One walk over the text's versao attributes: a document of many items is megabytes.
    constexpr std::string_view marca = "versao=\"";
    const std::string_view texto = Xml;
    bool v310 = false, v400 = false;
    // Every versao attribute of the text counts, not just the root's, because the event, protocol
    // and document elements each carry one. The search resumes one character after the last hit
    // and stops when none is left.
    for (size_t p = texto.find(marca); p != std::string_view::npos; p = texto.find(marca, p + 1)) {
        // Five characters take in the closing quote, so 4.00 matches but a longer value such as
        // 4.000 does not.
        const std::string_view valor = texto.substr(p + marca.size(), 5);
        // A single 2.00 settles the answer and ends the walk, whatever else the text holds. The
        // other two are only noted, since a later 2.00 would still win over them.
        if (valor == "2.00\"") return "2.00";
        v310 = v310 || valor == "3.10\"";
        v400 = v400 || valor == "4.00\"";
    }
    // With both marks present 4.00 wins over 3.10; with neither, the empty version is refused by
    // callers that require 4.00.
    return v400 ? "4.00" : v310 ? "3.10" : "";
}

namespace {

// Returns the reason for refusal, empty when the key is accepted; the other checks of this group
// follow the same convention. Length and digits are tested first so that the check digit is
// computed only over 44 digits.
std::string ChaveRecusada(const std::string& Chave) {
    if (Chave.size() != 44 || SomenteNumeros(Chave) != Chave) return "chave de acesso inválida";
    if (!ChaveAcessoValida(Chave)) return "dígito verificador da chave inválido";
    return "";
}

// What VerificaDocumentoManual says of a key that passed ChaveRecusada, d being Xml parsed.
std::string VerificaDocumento(const pugi::xml_document& d, const std::string& Xml, const std::string& Chave) {
    bool cte = false;
    pugi::xml_node inf = Informacao(d, cte);
    if (!inf) return "estrutura do documento não encontrada";
    const std::string id = (cte ? "CTe" : "NFe") + Chave;
    // The Id attribute is the element name's prefix plus the key. It is also the id handed to the
    // signature check below, so the key asked for, the element read and the element verified are
    // the same one.
    if (inf.attribute("Id").value() != id) return "a chave não é a do documento";
    const std::string dh = Texto(inf, "ide/dhEmi");
    // Rebuilds the key from the document's own fields: state 2, year and month 4, issuer CNPJ 14,
    // model 2, series 3, number 9, emission type 1, random code 8 and check digit 1, 44 in all. An
    // issue date of 2024-03-15 gives "24" and "03", so "2403". A missing or overlong field makes
    // the strings differ and the document is refused.
    const std::string partes = Preenche(Texto(inf, "ide/cUF"), 2) + (dh.size() >= 7 ? dh.substr(2, 2) + dh.substr(5, 2) : "") +
                               Preenche(Texto(inf, "emit/CNPJ"), 14) + Preenche(Texto(inf, "ide/mod"), 2) +
                               Preenche(Texto(inf, "ide/serie"), 3) + Preenche(Texto(inf, cte ? "ide/nCT" : "ide/nNF"), 9) +
                               Texto(inf, "ide/tpEmis") + Preenche(Texto(inf, cte ? "ide/cCT" : "ide/cNF"), 8) +
                               Texto(inf, "ide/cDV");
    if (partes != Chave) return "a chave não é a do documento";
    // Without a folder of trusted authorities the signature cannot be judged, and that is a
    // refusal, not a skipped check. It comes after the key checks so that a wrong key is reported
    // as such even on a machine not yet configured.
    const std::string autoridades = PastaAutoridadesConfiaveis();
    if (autoridades.empty())
        return "assinatura não verificada: nenhuma pasta de autoridades certificadoras confiáveis configurada "
               "(VS_AC_CONFIAVEIS ou pasta_ac_confiaveis em velmorra.ini)";
    // The text and its parse go in together, so d must be the parse of exactly this Xml; a tree
    // from another text would break the link between what was compared above and what is verified
    // here.
    const std::string assinatura =
        vs::edoc_vendor::VerificaAssinaturaFornecedor(Xml, id, vs::edoc_vendor::TJulgamentoAssinante{autoridades, "", ""}, &d);
    if (!assinatura.empty()) return "assinatura inválida (" + assinatura + ")";
    return "";
}

// VerificaDocumentoManual of Xml, parsed already as `lido` when not null.
std::string VerificaDocumentoLido(const std::string& Xml, const std::string& Chave, const pugi::xml_document* lido) {
    // The key is judged first because it costs nothing next to parsing a document of megabytes.
    if (std::string recusa = ChaveRecusada(Chave); !recusa.empty()) return recusa;
    pugi::xml_document d;
    if (!lido) {
        if (!ParseReceivedXml(d, Xml).empty()) return "XML mal formado";
        // d is declared outside this block so that the pointer stays valid until the return.
        lido = &d;
    }
    return VerificaDocumento(*lido, Xml, Chave);
}

}  // namespace

std::string VerificaDocumentoManual(const std::string& Xml, const std::string& Chave) {
    return VerificaDocumentoLido(Xml, Chave, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Import of the selected document

void TCaixaEntradaXML::b_importa_notaClick(TObject*) {
    const std::vector<TcxCustomGridRecord*> selecionadas = SelecionadasAutorizadas();
    const std::size_t n = selecionadas.size();
    // Exactly one document may go on: none or several stop here, before the log is cleared and
    // before the authority is consulted.
    if (n == 0) {
        Log("Nenhuma nota foi selecionada para gerar a entrada!", clRed);
        return;
    }
    if (n > 1) {
        Log("Não é permitido selecionar mais que 1 nota simultaneamente!", clRed);
        Application->MessageBox("Não é permitido selecionar mais que 1 nota simultaneamente!", "Advertência",
                                MB_OK | MB_ICONWARNING);
        return;
    }
    // Work someone else left pending on the connection is neither committed nor lost here.
    if (TDatabase* db = TDatabase::FindDatabase("Data_Base"); db && db->InTransaction()) {
        Log("Existe uma transação em andamento na conexão; conclua-a antes de gerar a nota de entrada.", clRed);
        return;
    }
    Lista->redtResultado->Lines()->Clear();
    // Up to the import form (ImportaXmlNotaEntrada pauses it there) nobody acts: the company's
    // e-document settings, asked by the consultation and by the acceptance, are read once.
    TLeituraUnicaCatalogos catalogos;

    std::string chave, especie, evento, xml;
    double numero = 0;
    // Runs once, as n is 1 by now; the values are copied out of the grid before any later step can
    // refresh it.
    for (TcxCustomGridRecord* r : selecionadas) {
        chave = Valor(r, "CHAVE");
        especie = Valor(r, "ESPECIE");
        evento = Valor(r, "EVENTO");
        xml = Valor(r, "XML");
        numero = StrToFloatDef(Valor(r, "NNF"), 0);
    }
    TQuery* q = Lista->Q_ImportaXML;
    // The dataset is placed on the chosen key so that the row id and the full NSU, which are not
    // taken from the grid, belong to the same document.
    q->Locate("CHAVE", Variant(chave), {});
    const double idRetorno = q->FieldByName("ID_MDECONSULTARETORNO")->AsFloat();
    const std::string nsu = q->FieldByName("NSU_COMPLETO")->AsString();
    const int empresa = static_cast<int>(EmpresaSelecionada());
    // From here vAborta links the steps: a refusal sets it and the later steps test it, but
    // control still reaches the search at the end of the method. Only an EAbort from the import
    // leaves earlier.
    vAborta = false;
    TRetornoManager r;
    // A document of the distribution that is an event of the key is read by its type, as the
    // closing reads it: a cancellation event cancels, a confirmation does not.
    std::string evento_sefaz;
    std::unique_ptr<TspdNFe> nfe;  // the consultations of the key's situation share it
    if (especie == "NFE") {
        // Stays owned here; the import borrows the raw pointer for its own consultation, and it is
        // null for a CT-e.
        nfe.reset(CriaComponenteNFe(empresa));
        Log("Consultando situação da NFe na Sefaz.", clBlack);
        const std::string resposta = nfe->ConsultarDistribuicaoDFeChave(CodigoOrgaoSefaz(nfe->UF), nfe->CNPJ, chave);
        pugi::xml_document doc;
        if (ParseReceivedXml(doc, resposta).empty()) {
            pugi::xpath_node_set zips = doc.select_nodes("//*[local-name()='docZip']");
            // The answer may bring several compressed documents for the key; the last one is
            // expanded and read as its latest situation. With no docZip the answer itself is read,
            // and it then carries only a status code such as 656.
            const std::string documento =
                zips.empty() ? resposta : nfe->DescompactarXMLZip(XmlElementText(zips[zips.size() - 1].node()));
            // The document the inbox's load parsed moments ago, when these are its very bytes.
            if (auto lido = zips.empty() ? nullptr : DocumentoRecebidoGuardado(documento))
                r = LeRetornoDistribuicaoDFe(lido->document_element(), evento_sefaz);
            else
                r = LeRetornoDistribuicaoDFe(documento, evento_sefaz);
            if (zips.empty() && r.situacao == "656") {
                Log("Consumo indevido na distribuição da Sefaz: aguarde uma hora antes de consultar novamente.", clBlue);
                // The import stops here too: going on would query the same service again while it
                // is refusing calls.
                vAborta = true;
            }
        }
    } else if (especie == "CTE") {
        std::unique_ptr<TspdCTe> cte(CriaComponenteCTe(empresa));
        // A key starts with the code of the issuer's state, and a CT-e is consulted in that state,
        // not in the company's.
        cte->UF = UfPorCodigoOrgao(chave.substr(0, 2));
        Log("Consultando situação do CTe na Sefaz.", clBlack);
        r = LeRetornoDistribuicaoDFe(cte->ConsultarCT(chave));
    }
    // An event's type outranks the status code: the code is used only when no event was read. A
    // confirmation event therefore does not count as a cancellation, whatever code came with it.
    const bool cancelada = evento_sefaz.empty() ? SituacaoCanceladaOuDenegada(r.situacao) : evento_sefaz == "CANCELADA";
    if (cancelada) {
        // Stored at once, so the inbox shows the cancellation even though nothing is imported.
        Executa("update kodru_fis.mde_consultaretorno set situacao_nfe = 'CANCELADA' where ID_MDECONSULTARETORNO = "
                ":ID_MDECONSULTARETORNO",
                {{"ID_MDECONSULTARETORNO", Variant(idRetorno)}});
        Log(especie == "CTE" ? "Esse CTe foi cancelado na SEFAZ! Chave de acesso: " + chave
                             : "Essa NFe foi cancelada na SEFAZ! Chave de acesso: " + chave,
            clRed);
        vAborta = true;
    }
    qryImportaXMLValidaArquivo->Close();
    // Asked again by key because the grid may be older than the table; the download is forced when
    // either the grid says "Não" or the table has no file. IsEmpty is tested before the field is
    // read.
    qryImportaXMLValidaArquivo->ParamByName("CHAVE")->SetAsString(chave);
    qryImportaXMLValidaArquivo->Open();
    if (!vAborta && (xml == "Não" || qryImportaXMLValidaArquivo->IsEmpty() ||
                     qryImportaXMLValidaArquivo->FieldByName("TEM_ARQUIVO")->AsString() == "N")) {
        Log("Buscando xml pendente de importação.", clBlack);
        btnForcarDownloadXMLClick(chave, especie, idRetorno, nsu);
    }
    // Neither branch above consulted another species, so it is refused here rather than handed to
    // the import, whose non-CTE branch would treat it as an NF-e.
    if (!vAborta && especie != "NFE" && especie != "CTE") {
        Log(r.descricaoSituacao, clRed);
        vAborta = true;
    }
    if (!vAborta && (evento == "3" || evento == "4" || evento == "DO" || evento == "OR" || evento == "X")) {
        Log("Não é permitido gerar entrada quando o evento do Manifesto é \"Desconhecimento da Operação\", \"Operação não "
            "realizada\" ou \"Desacordo(CTe)\"! Chave de acesso: " + chave,
            clRed);
        vAborta = true;
    }
    if (!vAborta) {
        try {
            ImportaXmlNotaEntrada(empresa, chave, especie, numero, nfe.get());
        } catch (const EAbort&) {
            // The refusal is already in the log; returning here skips the search that would follow
            // a normal end.
            return;
        }
        // After a normal return the final search runs as for a success, whatever the flag became
        // while the import form was open.
        vAborta = false;
    }
    // Set for this one search only and put back to true right after it, so a refusal above does
    // not change later searches.
    Lista->vLimpaMemo = !vAborta;
    Pesquisa();
    Lista->vLimpaMemo = true;
}

// Passes the stored XML through its gates in order: the authority's acceptance, the layout, and
// for an NF-e an invoice already entered, the recipient and the supplier. Only then is the form
// shown. Each gate ends by EAbort through Recusa, so nothing after a failed one runs. Consulta is
// borrowed, and may be null.
void TCaixaEntradaXML::ImportaXmlNotaEntrada(double Empresa, const std::string& Chave, const std::string& Especie,
                                             double /*Numero*/, TspdNFe* Consulta) {
    Q_ParametrosEDoc->Close();
    Q_ParametrosEDoc->Open();
    codEmpresa = Empresa;
    std::string xml;
    {
        // The inner block closes this query as soon as the text is copied out.
        TConsultaTemp c("SELECT ARQUIVO_XML FROM KODRU_FIS.MDE_XMLNFE WHERE CHAVE = :CHAVE", {{"CHAVE", Variant(Trim(Chave))}});
        // No stored document is not logged: the method returns normally and the caller refreshes
        // the inbox.
        if (c.q->IsEmpty()) return;
        xml = c.q->FieldByName("ARQUIVO_XML")->AsString();
    }
    // Never returns, since Recusa aborts; the code after each call may count on the condition
    // having passed.
    const auto erro = [&](const std::string& texto) {
        Recusa(this, "Erro ao importar XML: " + texto + " - Chave de Acesso: " + Chave);
    };
    // Only a document the authority confirms it authorised becomes an invoice.
    if (const TAceiteDocumento aceite = AceiteDocumentoRecebido(xml, Empresa, Consulta); !aceite.aceito) {
        // Marks by key, as the row id is not known here, and does so before erro aborts.
        if (aceite.cancelado)
            Executa("update kodru_fis.mde_consultaretorno set situacao_nfe = 'CANCELADA' where CHAVE = :CHAVE",
                    {{"CHAVE", Variant(Trim(Chave))}});
        erro(aceite.motivo);
    }
    TPausaLeituraUnica pausa;  // the import form: the user works there
    Formulario f;
    std::string versaoNFe;  // an NF-e's layout, read once of its text
    if (Especie == "CTE") {
        try {
            // PreparaImportacaoCTe hands over a form that it released, and f owns it from here. A
            // GTVe or an unsupported version aborts inside it with its own log line, after which
            // the handler below logs the abort with the key.
            f.reset(static_cast<TQuadroImportacaoXml*>(PreparaImportacaoCTe(xml, Especie)));
        } catch (const EAbort&) {
            erro("Operação abortada");
        } catch (const Exception& e) {
            erro(e.Message);
        }
    } else {
        versaoNFe = VersaoXmlCTe(xml, Especie);
        // Tested before the form is built, which for an NF-e is always asked for in layout 4.00.
        if (versaoNFe != "4.00")
            Recusa(this, "Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe! Chave de Acesso: " + Chave);
        try {
            f.reset(CriaFormularioImportacao(Lista, Especie, "4.00"));
            // Company, state and key are set before ExecutaWS so that they are in place while it
            // runs; the recipient and issuer CNPJ are read from the form only after it.
            f->CodigoEmpresa = Empresa;
            f->UfEmpresa = Q_ParametrosEDoc->IsEmpty() ? "" : Q_ParametrosEDoc->FieldByName("UF")->AsString();
            f->nChaveAcesso = Chave;
            // The acceptance's parse of these bytes, not made again.
            PoeDocumentoRecebido(*f->XMLDocument1, xml);
            f->ExecutaWS(Especie);
        } catch (const EAbort&) {
            erro("Operação abortada");
        } catch (const Exception& e) {
            erro(e.Message);
        }
        {
            // Looks for an invoice of this company with the same key. Oracle subtracts dates in
            // days, so the window in minutes is divided by 1440: ten minutes would be about
            // 0.0069. A row without a creation date counts as not recent.
            TConsultaTemp c("SELECT N.*, " + SituacaoImportacaoSql("N") +
                                " SITUACAO_IMPORTACAO, CASE WHEN N.DATA_CRIACAO IS NOT NULL AND SYSDATE - N.DATA_CRIACAO < :JANELA "
                                "THEN 1 ELSE 0 END RECENTE FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.CODIGO_EMPRESA = :CODIGO_EMPRESA "
                                "AND N.CHAVE_ACESSO_NFE = :CHAVE_ACESSO",
                            {{"CODIGO_EMPRESA", Variant(Empresa)},
                             {"CHAVE_ACESSO", Variant(Chave)},
                             {"JANELA", Variant(vs::xml_import::kMinutosImportacaoEmAndamento / 1440.0)}});
            if (!c.q->IsEmpty()) {
                // Any row found ends in a refusal; this value only chooses the text. Pending,
                // recent and not from this session means someone else is still at work; pending
                // otherwise adds what is left to do; empty means the plain duplicate message.
                const std::string pendente = c.q->FieldByName("SITUACAO_IMPORTACAO")->AsString();
                // Saved moments ago by another user's import that is still closing it or sending
                // the recipient's confirmation: not one that stopped.
                if (!pendente.empty() && c.q->FieldByName("RECENTE")->AsInteger() == 1 &&
                    !vs::xml_import::ImportadaNestaSessao(Chave))
                    Recusa(this, "Outro usuário está importando este documento neste momento: a nota de entrada " +
                                     c.q->FieldByName("NOTA_ENTRADA")->AsString() + " foi salva às " +
                                     FormatDateTime("hh:nn", c.q->FieldByName("DATA_CRIACAO")->AsDateTime()) +
                                     " e a importação dela ainda não terminou.\r\nAguarde o fim dessa importação e atualize a "
                                     "caixa de entrada.\r\nChave de Acesso: " + Chave);
                std::string falta;
                if (pendente == "Salva e não fechada")
                    falta = "\r\nA importação parou com a nota salva e não fechada: feche-a na lista de notas de entrada.";
                else if (!pendente.empty())
                    falta = "\r\nA importação parou com a nota fechada sem a confirmação do destinatário: envie a Confirmação da "
                            "Operação pelo botão \"Manifestação\".";
                Recusa(this, "Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\n\r\nDocumento: " +
                                 c.q->FieldByName("NOTA_ENTRADA")->AsString() + "\r\nData de Entrada: " +
                                 c.q->FieldByName("DATA_ENTRADA")->AsString() + "\r\nChave de Acesso: " + Chave + falta);
            }
        }
        {
            // A document addressed to another company never becomes this one's invoice.
            TConsultaTemp c("SELECT CGC FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
                            {{"CODIGO_EMPRESA", Variant(Empresa)}});
            const std::string empresa = c.q->IsEmpty() ? "" : SomenteNumeros(c.q->FieldByName("CGC")->AsString());
            // Compared by digits only, so punctuation in the register does not matter. A company
            // without a CNPJ is refused as well, or two empty values would count as equal.
            if (empresa.empty() || SomenteNumeros(f->CNPJDestinatario) != empresa)
                Recusa(this, "CNPJ do Destinatário da Nota não confere com a Empresa selecionada. Chave de Acesso: " + Chave);
        }
        TConsultaTemp c("SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F, KODRU_VEN.ENTIDADE E\n"
                        " WHERE E.ID_ENTIDADE = F.ID_ENTIDADE AND E.CPF_CNPJ = :CNPJ ORDER BY F.CODIGO_FORNECEDOR",
                        {{"CNPJ", Variant(f->CNPJEmitente)}});
        if (c.q->IsEmpty()) Recusa(this, "Fornecedor não cadastrado! Chave de Acesso: " + Chave);
        // Several suppliers may share one CNPJ; the ordering makes the lowest code the one used
        // each time.
        f->codigo_fornecedor = c.q->FieldByName("CODIGO_FORNECEDOR")->AsFloat();
    }
    // An NF-e reuses the version read above, while a CT-e has its text read again here. The test
    // that follows is the common gate for both species and also refuses any other one.
    const std::string versao = Especie == "NFE" ? versaoNFe : VersaoXmlCTe(xml, Especie);
    if (!((Especie == "NFE" && versao == "4.00") || (Especie == "CTE" && (versao == "3.00" || versao == "4.00"))))
        Recusa(this, "Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe! Chave de Acesso: " + Chave);
    // For a CT-e this is the first time the company and the key reach the form; for an NF-e it
    // repeats the values set before ExecutaWS.
    f->CodigoEmpresa = Empresa;
    f->nChaveAcesso = Chave;
    f->nEspecie = Especie;
    // Blocks until the user closes the form, which f then frees on the way out.
    f->ShowModal();
}

// An NF-e is read by the text scan of VersaoXmlNFe; a CT-e is parsed and its root's versao taken.
// It is more than a reader: a GTVe root changes the inbox row and aborts, so a caller must expect
// EAbort as well as the exception for malformed text.
std::string TCaixaEntradaXML::VersaoXmlCTe(const std::string& Xml, const std::string& Especie) {
    if (Especie == "NFE") return VersaoXmlNFe(Xml);
    pugi::xml_document d;
    if (!ParseReceivedXml(d, Xml).empty()) throw Exception("XML do CTe mal formado");
    if (NomeLocal(d.document_element().name()) == "GTVeProc") {
        Log("Erro ao importar XML - Tipo GTVe!", clRed);
        // The row marked is the current one of the list the user is on, so that dataset must still
        // be placed on the document being read.
        const bool multi = Lista->pgPrincipal->ActivePage() == Lista->tsMultiCTE;
        TQuery* q = multi ? Lista->Q_MultiCTE : Lista->Q_ImportaXML;
        Executa("UPDATE kodru_fis.mde_consultaretorno\n"
                "SET SITUACAO_NFE         = 'GTVe' \n"
                "  , ARQUIVO_XML_INVALIDO = 'S'    \n"
                "  , IGNORAR_IMPORTACAO   = 1        \n"
                "WHERE ID_MDECONSULTARETORNO = :ID_MDECONSULTARETORNO",
                {{"ID_MDECONSULTARETORNO", q->Active() ? q->FieldByName("ID_MDECONSULTARETORNO")->AsVariant() : Variant()}});
        Log("Chave de Acesso Removida da Listagem, Clique no botão Localizar para atualizar!", clBlack);
        // Comes after the update, so the row is marked even though the import ends here.
        Abort();
    }
    return d.document_element().attribute("versao").value();
}

// Builds the CT-e form and runs ExecutaWS on it without showing it. The caller becomes its owner,
// and must set company, key and species before ShowModal, as ImportaXmlNotaEntrada does.
TComponent* TCaixaEntradaXML::PreparaImportacaoCTe(const std::string& Xml, const std::string& Especie) {
    const std::string versao = VersaoXmlCTe(Xml, Especie);
    if (versao != "4.00" && versao != "3.00") {
        Log("Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe!", clRed);
        Abort();
    }
    Formulario f(CriaFormularioImportacao(Lista, Especie, versao));
    PoeDocumentoRecebido(*f->XMLDocument1, Xml);
    f->ExecutaWS(Especie);
    // Until this release the form belongs to f, so an exception in ExecutaWS frees it.
    return f.release();
}

// ---------------------------------------------------------------------------------------------
// Manual load

std::string TCaixaEntradaXML::ProximoIdSequence(const std::string& Sequencia) {
    try {
        // A sequence name cannot be a bind parameter, so it is joined to the text; callers pass
        // fixed names. Each call uses up a number, and a rollback does not give it back, so gaps
        // in the ids are normal.
        TConsultaTemp c("SELECT " + Sequencia + ".nextval ID FROM DUAL ");
        return c.q->FieldByName("id")->AsString();
    } catch (const Exception& e) {
        throw Exception("Erro ao criar a sequence: " + e.Message);
    }
}

void TCaixaEntradaXML::btnImportarManualClick(TObject*) {
    if (!OpenDialogXML->Execute()) return;
    // The documents stored are listed by the search that follows: the tab's period takes in the
    // days they were issued.
    TDateTime primeira(0), ultima(0);
    for (int i = 0; i < OpenDialogXML->Files()->Count(); ++i) {
        TXmlManual x = LeXmlManual(OpenDialogXML->Files()->Strings(i));
        // Taken before x is moved away below. A date counts days with the time as the fraction, so
        // 45366.43 becomes 45366 and files of one day compare equal.
        const TDateTime dia(static_cast<double>(static_cast<long long>(DataHoraXml(x.Emissao).Value)));
        // A refused file was already logged; the loop goes on with the next, so one bad file does
        // not stop the others.
        if (!GravaXmlManual(std::move(x))) continue;
        // The document is stored all the same; it just cannot widen the period.
        if (dia.Value <= 0) continue;
        if (primeira.Value == 0 || dia.Value < primeira.Value) primeira = dia;
        if (dia.Value > ultima.Value) ultima = dia;
    }
    if (primeira.Value > 0) {
        // The period is only widened: with 10 to 20 on screen, files of the 5th and the 15th give
        // 5 to 20. An initial date not filled in is replaced.
        if (Lista->cxDataInicial->Date().Value <= 0 || primeira.Value < Lista->cxDataInicial->Date().Value)
            Lista->cxDataInicial->SetDate(primeira);
        if (ultima.Value > Lista->cxDataFinal->Date().Value) Lista->cxDataFinal->SetDate(ultima);
    }
    Lista->vLimpaMemo = false;
    Pesquisa();
}

// Fills the record as far as the file allows and stops at the first obstacle. Recusa, Completo and
// Estrutura tell how far it got, and GravaXmlManual tests them in that order before it uses any
// other field.
TCaixaEntradaXML::TXmlManual TCaixaEntradaXML::LeXmlManual(const std::string& Arquivo) {
    TXmlManual x;
    x.Arquivo = Arquivo;
    // Too large a file is refused before it is read, and a document type before it is parsed.
    x.Recusa = LeDocumentoRecebido(Arquivo, x.Texto);
    if (x.Recusa.empty() && vs::edoc_vendor::TemDeclaracaoDTD(x.Texto)) x.Recusa = "documento com DTD";
    if (!x.Recusa.empty()) return x;
    std::string erro;
    std::shared_ptr<const pugi::xml_document> documento = DocumentoRecebidoLido(x.Texto, erro);
    const pugi::xml_document& d = *documento;
    x.Completo = erro.empty();
    // Only a whole parse is kept; GravaXmlManual takes a set Documento as the parse of Texto and
    // does not parse again.
    if (x.Completo) x.Documento = documento;
    bool cte = false;
    pugi::xml_node inf = Informacao(d, cte);
    x.Especie = cte ? "CTe" : "NFe";
    // A cut file is told apart when it is stored, by its own line.
    if (!x.Completo) return x;
    const std::string nomeRaiz = NomeLocal(d.document_element().name());
    // Tested before the structure, so that this kind of document gets its own reason instead of
    // the message for an unknown structure.
    if (RaizCTeOS(nomeRaiz)) {
        x.Recusa = kRecusaCTeOS;
        return x;
    }
    if (!inf) {
        Application->MessageBox("Erro ao encontrar a estrutura do XML.", "Erro", MB_OK | MB_ICONERROR);
        return x;
    }
    x.Estrutura = true;
    pugi::xml_node raiz = d.document_element();
    x.Versao = inf.attribute("versao").value();
    const std::string id = inf.attribute("Id").value();
    // Drops the three letters before the key: "NFe35..." becomes "35...". This key comes from the
    // document's own element and is used to name it in messages, even when no protocol is present.
    x.IdChave = id.size() > 3 ? id.substr(3) : "";
    // The key to import is the one in the authority's protocol, so a document without its protocol
    // leaves it empty and is refused later. VerificaDocumento then requires this key to match the
    // document's Id.
    x.Chave = Texto(raiz, cte ? "protCTe/infProt/chCTe" : "protNFe/infProt/chNFe");
    // Keeps "2024-03-15T10:20:30" and drops the offset, the form DataHoraXml reads.
    x.Emissao = Texto(inf, "ide/dhEmi").substr(0, 19);
    x.Serie = Texto(inf, "ide/serie");
    x.Numero = Texto(inf, cte ? "ide/nCT" : "ide/nNF");
    x.Total = Texto(inf, cte ? "vPrest/vTPrest" : "total/ICMSTot/vNF");
    x.CnpjEmitente = Texto(inf, "emit/CNPJ");
    x.NomeEmitente = Texto(inf, "emit/xNome");
    return x;
}

// Empty when the inbox imports the layout, otherwise the reason, which points to the other screen
// where there is one. An NF-e 3.10 is sent to "Dados XML" and the second generation of the form; a
// CT-e 9.99 fits no case and is reported as not imported at all.
std::string LeiauteForaDaCaixa(const std::string& Especie, const std::string& Versao) {
    const bool cte = UpperCase(Especie) == "CTE";
    if (cte ? Versao == "3.00" || Versao == "4.00" : Versao == "4.00") return "";
    const std::string documento = (cte ? "o CT-e " : "a NF-e ") + (Versao.empty() ? std::string("sem versão") : Versao);
    std::string onde;
    if (cte ? Versao == "1.04" : Versao == "2.00") onde = ", na primeira geração do formulário de importação";
    else if (cte ? Versao == "2.00" : Versao == "3.10") onde = ", na segunda geração do formulário de importação";
    // Portuguese agreement: "o CT-e ... importado", "a NF-e ... importada".
    const std::string importado = std::string(" é importad") + (cte ? "o" : "a");
    return "a caixa de entrada importa NF-e 4.00 e CT-e 3.00 e 4.00; " + documento +
           (onde.empty() ? " não" + importado + " por esta biblioteca" : importado + " pela tela \"Dados XML\"" + onde);
}

// Takes the record by value so the document's text can be moved into the insert. True is returned
// only once the rows are written; each refusal logs its reason and returns false. Checks on the
// file itself come first, then the queries, then the signature, and the table lock last, so that
// it is held briefly.
bool TCaixaEntradaXML::GravaXmlManual(TXmlManual x) {
    // What the file is not, before anything is looked up by a key it may not have.
    const std::string arquivo = std::filesystem::path(x.Arquivo).filename().string();
    if (!x.Recusa.empty()) {
        Log("Não é permitido importar o arquivo " + arquivo + ": " + x.Recusa, clRed);
        return false;
    }
    if (!x.Completo) {
        Log("Não é permitido importar o arquivo " + arquivo + ": o arquivo não é um documento XML completo", clRed);
        return false;
    }
    if (!x.Estrutura) {
        Log("Não é permitido importar o arquivo " + arquivo + ": o arquivo não é uma NF-e nem um CT-e", clRed);
        return false;
    }
    // Messages name the key when the document has one, and the file name when it does not.
    const std::string documento = x.IdChave.empty() ? "o arquivo " + arquivo : "a chave " + x.IdChave;
    if (const std::string motivo = LeiauteForaDaCaixa(x.Especie, x.Versao); !motivo.empty()) {
        Log("Não é permitido importar " + documento + ": " + motivo, clRed);
        return false;
    }
    if (x.Chave.empty()) {
        Log("Não é permitido importar " + documento + ": o documento não traz o protocolo de autorização (" +
                (UpperCase(x.Especie) == "CTE" ? "protCTe" : "protNFe") + ")",
            clRed);
        return false;
    }
    const std::string cnpjEmpresa = SomenteNumeros(CnpjEmpresaSelecionada());
    qryImportaXMLValidaNota->Close();
    qryImportaXMLValidaNota->ParamByName("CHAVE_ACESSO")->SetAsString(x.Chave);
    qryImportaXMLValidaNota->Open();
    qryImportaXMLValidaMatriz->Close();
    qryImportaXMLValidaMatriz->ParamByName("CGC")->SetAsString(CnpjEmpresaSelecionada());
    qryImportaXMLValidaMatriz->Open();
    const Variant empresa = qryImportaXMLValidaMatriz->FieldByName("CODIGO_EMPRESA")->AsVariant();
    if (!qryImportaXMLValidaNota->IsEmpty()) {
        Log("Não é permitido importar a chave " + x.Chave + ", pois já possui uma nota de entrada", clRed);
        return false;
    }
    // The file's own text, as LeXmlManual parsed it (a load made otherwise parses it here).
    const std::string destinatario = x.Documento ? CNPJDestinatario(*x.Documento, x.Especie) : CNPJDestinatarioXml(x.Texto, x.Especie);
    // The empty test matters for the same reason as in the import: a document without a recipient
    // CNPJ would otherwise match a company without one.
    if (SomenteNumeros(destinatario) != cnpjEmpresa || cnpjEmpresa.empty()) {
        // An NF-e names its recipient (destinatário); a CT-e its taker (tomador).
        Log("Não é permitido importar a chave " + x.Chave +
                (UpperCase(x.Especie) == "CTE" ? " Tomador diferente da empresa selecionada"
                                               : " Destinatário diferente da empresa selecionada"),
            clRed);
        return false;
    }
    // A file from outside is stored as authorised only when it is the signed document its key names.
    if (const std::string motivo = VerificaDocumentoLido(x.Texto, x.Chave, x.Documento.get()); !motivo.empty()) {
        Log("Não é permitido importar a chave " + x.Chave + ": " + motivo, clRed);
        return false;
    }
    // Two users loading the key at once: the second waits here for the first's rows and then
    // finds them, so the key keeps one inbox row and one stored document.
    TDatabase* db = qryImportaXMLValidaRetorno->Database();
    // Inside a transaction someone else opened, this method neither commits nor rolls back: its
    // rows and its lock last until the owner ends it.
    const bool propria = !db->InTransaction();
    if (propria) db->StartTransaction();
    struct TTransacao {
        TDatabase* db;
        bool propria;
        // Covers the return for an existing download and any exception from the statements below:
        // the rollback undoes a half-written import and releases the lock. After the commit there
        // is no open transaction and it does nothing.
        ~TTransacao() {
            if (propria && db->InTransaction()) db->Rollback();
        }
    } transacao{db, propria};
    // Must come before the two queries that follow. Opened earlier, they could miss rows another
    // user was about to commit, and the key would be stored twice. Oracle still lets others read
    // the table meanwhile, and holds the lock until commit or rollback.
    Executa("LOCK TABLE KODRU_FIS.MDE_CONSULTARETORNO IN EXCLUSIVE MODE");
    qryImportaXMLValidaRetorno->Close();
    qryImportaXMLValidaRetorno->ParamByName("CHAVE")->SetAsString(x.Chave);
    qryImportaXMLValidaRetorno->Open();
    qryImportaXMLValidaDownload->Close();
    qryImportaXMLValidaDownload->ParamByName("CHAVE")->SetAsString(x.Chave);
    qryImportaXMLValidaDownload->Open();
    // The answer that counts, since it is read under the lock; leaving here rolls back an own
    // transaction.
    if (!qryImportaXMLValidaDownload->IsEmpty()) {
        Log("Não é permitido importar a chave " + x.Chave + " já possui download", clRed);
        return false;
    }
    const std::string especie = UpperCase(x.Especie);
    // The key may already have an inbox row without a document; that row is then reused and only
    // the document is added.
    const bool novo = qryImportaXMLValidaRetorno->IsEmpty();
    Variant id;
    if (novo) {
        id = Variant(ProximoIdSequence("kodru_fis.sq_mdeconsultaretorno"));
        // Written at once with the marks of a stored document that the row's update below gives
        // an inbox row found already.
        Executa("INSERT INTO KODRU_FIS.MDE_CONSULTARETORNO\n"
                "  (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, NSU, CHAVE, HANDLE, DHEMI, TIPO_CONSULTA, SERIE, NNF, SITUACAO_NFE,\n"
                "   VALOR_TOTAL, CNPJ_EMITENTE, NOME_EMITENTE, CIENCIAOPERACAO_CONFIRMADA, XML_DOWNLOAD, XML_EXPORTADO,\n"
                "   ARQUIVO_XML_INVALIDO, DATA_HORA_CRIACAO, WEBSERVICE_RETORNO, CHAVE_IMPORTADAMANUAL, IGNORAR_IMPORTACAO,\n"
                "   ORIGEM_XML)\n"
                "VALUES (:ID, :CODIGO_EMPRESA, 99999, :CHAVE, '99999', :DHEMI, :TIPO_CONSULTA, :SERIE, :NNF, 'AUTORIZADA',\n"
                "   :VALOR_TOTAL, :CNPJ_EMITENTE, :NOME_EMITENTE, 'S', 'S', 'S', 'N', SYSDATE, 'Importaçao Manual', 'N', 0, 'M')",
                {{"ID", id},
                 {"CODIGO_EMPRESA", empresa},
                 {"CHAVE", Variant(x.Chave)},
                 {"DHEMI", Variant(DataHoraXml(x.Emissao))},
                 {"TIPO_CONSULTA", Variant(especie)},
                 {"SERIE", Variant(x.Serie)},
                 {"NNF", Variant(NumeroXml(x.Numero))},
                 {"VALOR_TOTAL", Variant(NumeroXml(x.Total))},
                 {"CNPJ_EMITENTE", Variant(x.CnpjEmitente)},
                 {"NOME_EMITENTE", Variant(x.NomeEmitente)}});
    } else {
        id = qryImportaXMLValidaRetorno->FieldByName("ID_MDECONSULTARETORNO")->AsVariant();
    }
    {
        // The file's text moved into its parameter (read no more here): a document of many items is
        // megabytes.
        nota_entrada_detalhe::TValores valores;
        valores.reserve(5);
        // The document's row points to the inbox row through ID, so that id has to be settled in
        // both branches above before this block.
        valores.emplace_back("ID_XMLNFE", Variant(ProximoIdSequence("kodru_fis.sq_xmlnfe")));
        valores.emplace_back("CHAVE", Variant(x.Chave));
        valores.emplace_back("ID", id);
        valores.emplace_back("TIPO_CONSULTA", Variant(especie));
        valores.emplace_back("ARQUIVO_XML", Variant(std::move(x.Texto)));
        Executa("INSERT INTO KODRU_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ID_MDECONSULTARETORNO, TIPO_CONSULTA, ARQUIVO_XML)\n"
                "VALUES (:ID_XMLNFE, :CHAVE, :ID, :TIPO_CONSULTA, :ARQUIVO_XML)",
                valores);
    }
    // A row found already gets the marks of a stored document. SITUACAO_NFE is not among them, so
    // one marked CANCELADA keeps that situation.
    if (!novo)
        Executa("UPDATE KODRU_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = 'S', XML_DOWNLOAD = 'S', XML_EXPORTADO = 'S',\n"
                "       ARQUIVO_XML_INVALIDO = 'N', ORIGEM_XML = 'M', IGNORAR_IMPORTACAO = 0\n"
                " WHERE ID_MDECONSULTARETORNO = :ID",
                {{"ID", id}});
    if (propria) db->Commit();
    Log(novo ? "Importada a chave " + x.Chave + "com sucesso" : "Importada a chave " + x.Chave + " com retorno DFe com sucesso",
        clGreen);
    return true;
}
