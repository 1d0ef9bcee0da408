// The inbox's documents themselves: the forced download of a full XML from the distribution
// service, the XML export form and the DANFE/DACTE export to a zip or a merged PDF.

#include <pugixml.hpp>

#include <filesystem>
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Zip.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/xml/ReceivedXml.h"
#include "src/core/C_Global_Form.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Sistema.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/AceiteDocumento.h"
#include "src/xml_import/U_Nota_Entrada_ExportarXml.h"
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"

using nota_entrada_detalhe::Executa;
using nota_entrada_detalhe::TConsultaTemp;

namespace fs = std::filesystem;

namespace {

// The documents of a distribution reply, schema and content of the same element.
struct TDocZip {
    // conteudo is still packed as the reply brought it; only the document finally chosen is
    // unpacked.
    std::string schema, conteudo;
};
std::vector<TDocZip> DocZips(const std::string& Resposta) {
    std::vector<TDocZip> r;
    pugi::xml_document d;
    // Thrown inside the caller's try, so a reply that is not XML is handled there like a failed
    // connection.
    if (!ParseReceivedXml(d, Resposta).empty()) throw Exception("Resposta da distribuição não é XML");
    for (pugi::xpath_node n : d.select_nodes("//*[local-name()='docZip']"))
        r.push_back({n.node().attribute("schema").value(), XmlElementText(n.node())});
    return r;
}

// Puts the list back on the document's row when the download method ends, by whichever return or
// exception, since refreshing the list can move the cursor. It does not own the query, and does
// nothing when the query is closed.
struct Repintura {
    TQuery* q;
    std::string chave;
    ~Repintura() {
        if (q->Active()) q->Locate("CHAVE", Variant(chave), {});
    }
};

// Inserts without looking for an existing row of the key; the caller first removes the one marked
// as having no file. The kind is stored in upper case, the form the DANFE/DACTE export compares.
void GravaXml(const std::string& Chave, double IdRetorno, const std::string& Especie, const std::string& Xml) {
    Executa("INSERT INTO KODRU_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ID_MDECONSULTARETORNO, TIPO_CONSULTA, ARQUIVO_XML)\n"
            "VALUES (KODRU_FIS.SQ_XMLNFE.NEXTVAL, :CHAVE, :ID_MDECONSULTARETORNO, :TIPO_CONSULTA, :ARQUIVO_XML)",
            {{"CHAVE", Variant(Chave)},
             {"ID_MDECONSULTARETORNO", Variant(IdRetorno)},
             {"TIPO_CONSULTA", Variant(UpperCase(Especie))},
             {"ARQUIVO_XML", Variant(Xml)}});
}

// A file name in the folder that no earlier export of this run or second has taken.
std::string NomeLivre(const std::string& Pasta, const std::string& Base) {
    // Returns the name alone, without the folder. If "Danfe15032024102030.pdf" exists,
    // "Danfe15032024102030-1.pdf" is tried next, then "-2", until one is free.
    std::string nome = Base + ".pdf";
    for (int i = 1; fs::exists(fs::path(Pasta) / nome); ++i) nome = Base + "-" + std::to_string(i) + ".pdf";
    return nome;
}

}  // namespace

// Asks the distribution for one document and stores its full XML when the reply has it. If only
// the summary came, the row goes back to not downloaded. vAborta is raised when the document is
// too large or only a summary exists; this method does not lower it, so a caller that tests it has
// to reset it beforehand.
void TCaixaEntradaXML::btnForcarDownloadXMLClick(const std::string& Chave, const std::string& Especie, double IdRetorno,
                                                 const std::string& NsuCompleto) {
    qryImportaXMLValidaArquivo->Close();
    qryImportaXMLValidaArquivo->ParamByName("CHAVE")->SetAsString(Chave);
    qryImportaXMLValidaArquivo->Open();
    // A stored row without its file is removed before the request, so that the insert after a
    // successful download does not leave two rows for the key.
    if (!qryImportaXMLValidaArquivo->IsEmpty() && qryImportaXMLValidaArquivo->FieldByName("TEM_ARQUIVO")->AsString() == "N")
        Executa("DELETE FROM KODRU_FIS.MDE_XMLNFE WHERE ID_XMLNFE = :ID_XMLNFE",
                {{"ID_XMLNFE", qryImportaXMLValidaArquivo->FieldByName("ID_XMLNFE")->AsVariant()}});
    Repintura rep{Lista->Q_ImportaXML, Chave};
    const bool cte = Especie == "CTE";
    // The kinds are compared in upper case; any other text ends here, before anything is
    // requested.
    if (!cte && Especie != "NFE") return;
    const std::string nome = cte ? "CTe" : "NFe";
    const int empresa = static_cast<int>(EmpresaSelecionada());
    const std::string cnpj = SomenteNumeros(CnpjEmpresaSelecionada());
    std::string resposta;
    TRetornoManager r;
    std::vector<TDocZip> docs;
    Log("Executando download da " + nome + ".", clBlack);
    try {
        // The two kinds are looked up differently: a CT-e by its specific NSU, an NF-e by its
        // access key. NsuCompleto therefore matters only for a CT-e, where Chave serves the
        // database and the messages.
        if (cte) {
            std::unique_ptr<TspdCTe> c(CriaComponenteCTe(empresa));
            resposta = c->ConsultarDistribuicaoDFe(CodigoOrgaoSefaz(c->UF), cnpj, nkEspecifico, NsuCompleto);
        } else {
            std::unique_ptr<TspdNFe> n(CriaComponenteNFe(empresa));
            resposta = n->ConsultarDistribuicaoDFeChave(CodigoOrgaoSefaz(n->UF), cnpj, Chave);
        }
        // Reading the reply stays inside the try, so a malformed one is reported as unavailability
        // too.
        r = LeRetornoDistribuicaoDFe(resposta);
        docs = DocZips(resposta);
    } catch (const Exception&) {
        Log("Indisponibilidade na consulta com a Sefaz, aguarde e tente novamente mais tarde.", clRed);
        // After the same message, an NF-e failure goes on to the caller as an exception, while a
        // CT-e failure refreshes the list and returns normally.
        if (!cte) throw;
        Pesquisa();
        return;
    }
    // The schema and the content are read from the same element: a reply may carry the
    // document's summary and its events beside the full document.
    const std::string completo = cte ? "procCTe" : "procNFe", resumo = cte ? "resCTe" : "resNFe";
    // Points into docs, which must not change while the pointer is in use. The first full document
    // wins; summaries only set the flag.
    const TDocZip* inteiro = nullptr;
    bool soResumo = false;
    for (const TDocZip& d : docs) {
        if (d.schema.find(completo) != std::string::npos && !inteiro) inteiro = &d;
        if (d.schema.find(resumo) != std::string::npos) soResumo = true;
    }
    // The status alone is not enough: 138 says that something was found, which may be just the
    // summary or events.
    if (r.situacao == "138" && inteiro) {
        std::unique_ptr<TspdComponente> c(cte ? static_cast<TspdComponente*>(CriaComponenteCTe(empresa))
                                              : static_cast<TspdComponente*>(CriaComponenteNFe(empresa)));
        const std::string xml = c->DescompactarXMLZip(inteiro->conteudo);
        // The inbox stores no document the import would refuse for its size.
        if (const std::string motivo = RecusaTamanhoDocumento(xml.size()); !motivo.empty()) {
            Log("Não é permitido importar a chave " + Chave + ": " + motivo, clRed);
            // Refused before GravaXml and the update, so neither the text nor the row's flags
            // change.
            vAborta = true;
            return;
        }
        GravaXml(Chave, IdRetorno, Especie, xml);
        // Flags the row as downloaded. Only an NF-e also has WEBSERVICE_RETORNO replaced; a CT-e
        // keeps the text it had.
        Executa(std::string("UPDATE KODRU_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = 'S', XML_DOWNLOAD = 'S', "
                            "XML_EXPORTADO = 'S'") +
                    (cte ? "" : ", WEBSERVICE_RETORNO = 'Download NFe gerado a partir da importação'") +
                    " WHERE ID_MDECONSULTARETORNO = :ID",
                {{"ID", Variant(IdRetorno)}});
        Log("Download da " + nome + Especie + " concluído.", clGreen);
        Pesquisa();
    } else if (r.situacao == "138" && soResumo) {
        Log("Xml completo ainda não disponível, caso a chave não possua um manifesto de ciência execute-o novamente e "
            "aguarde até a Sefaz disponibilizar o arquivo completo.",
            clBlue);
        // Takes the row back to the summary state: the stored text found for the key is deleted
        // and the three flags return to 'N', so the row does not claim a full XML that the
        // authority has not released yet.
        Q_VerificaXML->Close();
        Q_VerificaXML->ParamByName("CHAVE")->SetAsString(Chave);
        Q_VerificaXML->Open();
        if (!Q_VerificaXML->IsEmpty())
            Executa("DELETE FROM KODRU_FIS.MDE_XMLNFE WHERE ID_XMLNFE = :ID_XMLNFE",
                    {{"ID_XMLNFE", Q_VerificaXML->FieldByName("ID_XMLNFE")->AsVariant()}});
        Executa("UPDATE KODRU_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = 'N', XML_DOWNLOAD = 'N', "
                "XML_EXPORTADO = 'N', WEBSERVICE_RETORNO = 'XML Resumo' WHERE ID_MDECONSULTARETORNO = :ID",
                {{"ID", Variant(IdRetorno)}});
        vAborta = true;
    } else {
        // Everything else ends here, including 138 with neither a full document nor a summary;
        // only 656 gets its own message, and the stored data stays as it was.
        if (r.situacao == "656")
            Log("Consumo indevido na distribuição da Sefaz: aguarde uma hora antes de consultar novamente.", clBlue);
        Pesquisa();
    }
}

// ---------------------------------------------------------------------------------------------
// XML export

void TCaixaEntradaXML::btnExportarXMLClick(TObject*) {
    std::unique_ptr<TF_Nota_Entrada_ExportarXml, TComponentFree> f(Create<TF_Nota_Entrada_ExportarXml>(Lista));
    // A TDateTime counts days, with the time as the fraction, so cutting to a whole number leaves
    // midnight: 45366.75 becomes 45366. Both ends of the period start on this day.
    const TDateTime hoje(static_cast<double>(static_cast<long long>(DataHoraServidor().Value)));
    f->DataInicialEd->SetDate(hoje);
    f->DataFinalEd->SetDate(hoje);
    f->AtualizaDados();
    // The legend takes its colours from the list's own filter boxes, so a colour means the same in
    // both windows.
    f->lbLegendaAbertas->Font()->SetColor(Lista->CkbAbertas->Font()->Color());
    f->lbLegendaAdvertencias->Font()->SetColor(Lista->CkbAdvertencia->Font()->Color());
    f->lbLegendaDivergentes->Font()->SetColor(Lista->CkbDivergentes->Font()->Color());
    f->lbLegendaCanceladas->Font()->SetColor(Lista->CkbCanceladas->Font()->Color());
    f->lbLegendaDenegadas->Font()->SetColor(Lista->CkbDenegadas->Font()->Color());
    f->lbLegendaFechadas->Font()->SetColor(Lista->CkbFechadas->Font()->Color());
    TQuery* n = f->Q_Nota_Entrada;
    // The number mask from the parameters applies only when the configuration is open and its
    // CODIGO_PAIS_EMPRESA is 5860; otherwise the field keeps its own format.
    if (Lista->Q_ConfigKodru->Active() && Lista->Q_ConfigKodru->FieldByName("CODIGO_PAIS_EMPRESA")->AsInteger() == 5860) {
        if (!Lista->Q_NotaEntradaParametro->Active()) Lista->Q_NotaEntradaParametro->Open();
        if (TField* c = n->FindField("NOTA_ENTRADA")) {
            c->DisplayFormat = Lista->Q_NotaEntradaParametro->FieldByName("MASCARA_NUMERO_DOCUMENTO")->AsString();
            c->EditMask = c->DisplayFormat;
        }
    }
    // FindField gives null for a column the query lacks, so a missing one is skipped here instead
    // of raising an error as FieldByName would.
    for (const char* c : {"TOTAL_PRODUTOS", "DESCONTOS", "FRETE", "DESPESAS_ACESSORIAS", "VALOR_TOTAL", "VALOR_IPI",
                          "VALOR_SERVICO", "VALOR_TITULO", "VALOR_FCP_ST"})
        if (TField* fld = n->FindField(c)) fld->DisplayFormat = "###,###,##0.00";
    for (const char* c : {"SUBSTITUICAO_ICMS", "PESO_BRUTO", "PESO_LIQUIDO", "QUANTIDADE_VOLUMES"})
        if (TField* fld = n->FindField(c)) fld->DisplayFormat = ",0.00";
    // The mask has 44 digit places, grouped as the key is built: state, year and month, issuer's
    // CNPJ, model, series, number, emission form with code, and check digit. The "0" after the
    // first semicolon keeps the separators out of the field's value.
    if (TField* fld = n->FindField("CHAVE_ACESSO_NFE"))
        fld->EditMask = "99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_";
    f->ShowModal();
}

// ---------------------------------------------------------------------------------------------
// DANFE / DACTE export

void TCaixaEntradaXML::btnArquivoRTMClick(TObject*) { ExportaDanfeDacte(); }

// Makes a PDF of each selected document whose XML is stored. One selected document is saved in the
// chosen folder and opened; several go into a single zip there. The choice follows the number of
// rows selected, not the number of texts found.
void TCaixaEntradaXML::ExportaDanfeDacte() {
    const std::vector<TcxCustomGridRecord*> selecionadas = SelecionadasAutorizadas();
    const int n = static_cast<int>(selecionadas.size());
    if (n == 0) {
        Log("Nenhuma nota foi selecionada para gerar a entrada!", clRed);
        return;
    }
    // Clears list 25 of CLAUSULA_IN on every way out, including a cancelled folder dialog and an
    // exception. The catch is needed because an exception leaving a destructor would end the
    // program.
    struct Lista25 {
        ~Lista25() {
            try {
                LimpaClausulaIn(25);
            } catch (...) {
                // A connection lost on the way leaves nothing to clear.
            }
        }
    } lista25;
    // Keys left in list 25 by an earlier use would otherwise be exported along with this
    // selection.
    LimpaClausulaIn(25);
    // Only authorised documents are exported: a cancelled one must not be handed out.
    for (TcxCustomGridRecord* r : selecionadas) InsereClausulaIn(25, Variant(Valor(r, "CHAVE")));
    std::string pasta;
    if (!SelectDirectory("Selecione a pasta de destino", "", pasta)) return;

    const int empresa = static_cast<int>(EmpresaSelecionada());
    // Both components are made up front because one selection can mix NF-e and CT-e.
    std::unique_ptr<TspdNFe> nfe(CriaComponenteNFe(empresa));
    std::unique_ptr<TspdCTe> cte(CriaComponenteCTe(empresa));
    nfe->DanfeSettings.LogotipoEmitente.clear();
    cte->DacteSettings.LogotipoEmitente.clear();
    Q_ParametrosNFe->Close();
    Q_ParametrosNFe->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresa);
    Q_ParametrosNFe->Open();
    std::string modelo = Q_ParametrosNFe->IsEmpty() ? "" : Q_ParametrosNFe->FieldByName("ARQUIVO_RTM")->AsString();
    // Without a layout in the company's parameters, the component's portrait template is used.
    // Only the DANFE takes this file; the DACTE call receives none.
    if (modelo.empty()) modelo = (fs::path(nfe->DiretorioTemplates) / "Danfe" / "retrato.rtm").string();

    std::unique_ptr<vs::os::ZipWriter> zip;
    if (n > 1) zip = std::make_unique<vs::os::ZipWriter>((fs::path(pasta) / "ArquivosCompactados - .zip").string());
    const std::string temporaria = PastaTemporaria();
    // The selection reaches the query through CLAUSULA_IN, so its size is not limited by the SQL
    // text. A selected key with no stored XML returns no row.
    TConsultaTemp docs("SELECT xmlnfe.arquivo_xml, xmlnfe.chave, xmlnfe.tipo_consulta FROM KODRU_FIS.MDE_XMLNFE xmlnfe\n"
                       " WHERE xmlnfe.chave IN (SELECT CARACTER FROM KODRU.CLAUSULA_IN WHERE CHAVE = 25)");
    for (docs.q->First(); !docs.q->Eof(); docs.q->Next()) {
        const std::string xml = docs.q->FieldByName("arquivo_xml")->AsString();
        const std::string especie = UpperCase(docs.q->FieldByName("tipo_consulta")->AsString());
        // The stored key names the file: only its digits, so that no key can reach another folder.
        const std::string chave = SomenteNumeros(docs.q->FieldByName("chave")->AsString());
        try {
            if (chave.empty()) throw Exception("Chave de acesso inválida no documento armazenado.");
            // With several documents the PDFs go to the temporary folder, as the zip is what the
            // user receives; a single one goes straight to the chosen folder.
            const std::string arquivo = (fs::path(n < 2 ? pasta : temporaria) / (chave + "-" + especie + ".pdf")).string();
            // Any other kind skips to the next row before the zip and merge steps, because no PDF
            // was written for it.
            if (especie == "NFE")
                nfe->ExportarDanfe(xml, arquivo, modelo);
            else if (especie == "CTE")
                cte->ExportarDACTEParaPDF(xml, "", arquivo);
            else
                continue;
            if (n > 1) {
                zip->AddFile(arquivo, fs::path(arquivo).filename().string());
            } else {
                // The file opened is a merged copy with a time-stamped name, free in the temporary
                // folder; the PDF named after the key remains in the chosen folder.
                TStringList um;
                um.Add(arquivo);
                const std::string base = "Danfe" + FormatDateTime("ddmmyyyyhhnnss", Now());
                AbreArquivo(MesclaPDF(um, NomeLivre(temporaria, base)));
            }
        } catch (const Exception& e) {
            // One failing document stops the whole export: the remaining rows are not read and the
            // success message is not shown.
            throw Exception(" Falha ao obter a DANFE/DACTE da NFe/CTe!\n" + e.Message);
        }
    }
    // Closed once, after the last document was added and before the user is told that the export
    // is complete.
    if (zip) zip->Close();
    if (n > 1) Application->MessageBox("Danfe/Dactes(s) exportado(s) com sucesso!", "Informação", MB_OK | MB_ICONINFORMATION);
}
