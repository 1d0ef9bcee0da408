// After the commit: the received document stored with the invoice, the closing through the
// invoice editor, the outcome and, for an NF-e, the recipient's confirmation sent with the
// document's own access key.

#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo_SalvarSql.h"

using namespace importacao_xml::sql;

namespace {
using TForm3 = TQuadroImportacaoXml;
}

// An empty document returns before the update, so whatever the column already holds stays
// untouched. The statement carries its own COMMIT, which means the stored text survives even if
// the closing that follows fails.
void TForm3::GravaArquivoXML(double Chave) {
    // The bytes as received, whatever their size; the reads of the bindings never reach them.
    const std::string& texto = XMLDocument1->XML();
    if (texto.empty()) return;
    Executa("BEGIN UPDATE KODRU_MAT.NOTA_ENTRADA SET ARQUIVO_XML = :ARQUIVO WHERE SEQUENCIAL_NOTA_ENTRADA = :N; COMMIT; END;",
            {{"ARQUIVO", Variant(texto)}, {"N", Variant(Chave)}});
}

// The key read from the document comes first, with its "NFe" prefix removed, so "NFe3512..."
// becomes "3512...". Only when nothing is left does nChaveAcesso stand in.
std::string TForm3::ChaveDocumento() const {
    std::string chave = SubstituiTexto(ChaveAcessoNFe, "NFe", "");
    return chave.empty() ? nChaveAcesso : chave;
}

// Needs F_Nota_Entrada_Novo to exist; the caller tests it. On return the list's current row is the
// imported invoice, which the closing and the recipient's confirmation both rely on.
void TForm3::PosicionaListaNotaImportada(double Chave) {
    TQuery* q = F_Nota_Entrada_Novo->Q_Nota_Entrada;
    q->Close();
    // From the list's own text: a condition of the person's last search would hide the new invoice.
    if (!F_Nota_Entrada_Novo->SQLOriginalNotaEntrada.empty()) q->SQL.SetText(F_Nota_Entrada_Novo->SQLOriginalNotaEntrada);
    // All six status switches are turned on, so the invoice is listed whatever its status.
    // FindParam gives null for a name the current text lacks, and that name is then skipped.
    for (const char* p : {"aberta", "divergente", "fechada", "advertencia", "cancelada", "denegada"})
        if (TParam* par = q->Params.FindParam(p)) par->SetValue(Variant("S"));
    if (TParam* p = q->Params.FindParam("eliminar_filtro_data")) p->SetValue(Variant(1.0));
    if (TParam* p = q->Params.FindParam("codigo_empresa")) p->SetValue(Variant(CodigoEmpresa));
    // The key is set under both names, since the list's text may hold either one.
    if (TParam* p = q->Params.FindParam("sequencial_nota_entrada")) p->SetValue(Variant(Chave));
    if (TParam* p = q->Params.FindParam("CHAVE")) p->SetValue(Variant(Chave));
    q->Open();
    // Opening alone leaves the cursor on the first row; ConfirmaRecebimento later takes the
    // company from the current one.
    q->Locate("SEQUENCIAL_NOTA_ENTRADA", Variant(Chave));
    if (F_Nota_Entrada_Detalhe_Novo) F_Nota_Entrada_Detalhe_Novo->MainTable = q;
}

// Runs in a fixed order: position the list, store the document, run the closing, clear
// ImportandoXML, then report. Failures of the closing become an inconsistency plus a reason, while
// failures of the first two steps leave as exceptions.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ConcluiImportacao(double Chave, TObject* Sender) {
    // Why the close did not run or did not finish, told with the outcome; a refusal the close
    // showed itself (an abort after its own message) needs no repeating.
    std::string motivo;
    if (F_Nota_Entrada_Novo) {
        try {
            if (!vImportacaoMultiCTe) {
                pnlGerandoNota->SetLeft(ClientWidth() / 2 - pnlGerandoNota->Width() / 2);
                pnlGerandoNota->SetTop(ClientHeight() / 2 - pnlGerandoNota->Height() / 2);
                pnlGerandoNota->SetVisible(true);
            }
            // The closing form must know the invoice before b_conferir_notaClick starts.
            if (F_Nota_Entrada_Detalhe_Novo && F_Nota_Entrada_Detalhe_Novo->Fechamento)
                F_Nota_Entrada_Detalhe_Novo->Fechamento->SequenceNotaEntradaImportacao = Chave;
            PosicionaListaNotaImportada(Chave);
            GravaArquivoXML(Chave);
            try {
                // b_conferir_notaClick is a callable that may be unset, so it is tested before
                // being called.
                if (F_Nota_Entrada_Detalhe_Novo && F_Nota_Entrada_Detalhe_Novo->b_conferir_notaClick) {
                    // Cleared first so that a divergence left by an earlier invoice is not counted
                    // against this one.
                    F_Nota_Entrada_Detalhe_Novo->encontrouDivergencia = false;
                    F_Nota_Entrada_Detalhe_Novo->b_conferir_notaClick();
                    // The unattended close reports what it could not settle this way.
                    if (F_Nota_Entrada_Detalhe_Novo->encontrouDivergencia) vImportadoComInconsistencia = true;
                } else {
                    vImportadoComInconsistencia = true;
                    motivo = "O editor de notas de entrada não está disponível para fechar a nota.";
                }
            } catch (const EAbort&) {
                // Has to come before the handler for Exception, from which EAbort derives;
                // otherwise a silent abort would be reported with a text of its own. Here motivo
                // stays empty.
                vImportadoComInconsistencia = true;
            } catch (const Exception& e) {
                vImportadoComInconsistencia = true;
                motivo = e.Message;
            } catch (const std::exception& e) {
                vImportadoComInconsistencia = true;
                motivo = e.what();
            }
        } catch (...) {
            // Reached when positioning the list or storing the document fails. The panel and the
            // flag are reset before rethrowing, because the lines below that normally do so are
            // skipped.
            pnlGerandoNota->SetVisible(false);
            ImportandoXML = false;
            throw;
        }
        pnlGerandoNota->SetVisible(false);
    } else {
        // Without the list form no closing can run, yet the document is still stored and the
        // import counts as inconsistent.
        GravaArquivoXML(Chave);
        vImportadoComInconsistencia = true;
    }
    // The close has run (or never will): the editor's next close is the user's own.
    ImportandoXML = false;

    if (!vImportacaoMultiCTe) {
        // This method only ever sets the flag to true, so an inconsistency recorded before the
        // call also leads to the warning.
        if (vImportadoComInconsistencia) {
            Application->MessageBox("Documento " + NumeroNota + " - Importado com inconsistências!" +
                                        (motivo.empty() ? std::string() : "\r\n\r\n" + motivo),
                                    "Atenção", MB_OK | MB_ICONWARNING);
        } else {
            // Only an import without inconsistencies is confirmed. The call precedes the success
            // message because it may abort, and then neither that message nor the closing of this
            // form follows.
            if (UpperCase(nEspecie) == "NFE") ConfirmaRecebimento();
            Application->MessageBox("Documento " + NumeroNota + " - Dados Importados com sucesso.", "Informação",
                                    MB_OK | MB_ICONINFORMATION);
        }
    } else if (vImportadoComInconsistencia) {
        // In a multiple import no box is shown; the exception hands the reason to the caller, and
        // the lines below do not run.
        throw Exception("Multi CTe importado com inconsistências" + (motivo.empty() ? std::string() : ": " + motivo));
    }
    // Uses the row positioned earlier, so the editor opens on the invoice just imported.
    if (F_Nota_Entrada_Novo && F_Nota_Entrada_Detalhe_Novo && !vImportacaoMultiCTe)
        F_Nota_Entrada_Detalhe_Novo->AlteraRegistro(F_Nota_Entrada_Novo->Q_Nota_Entrada);
    Close();
}

// Expects the list form to be present and standing on the invoice. The only call here guarantees
// that, since a missing list form marks the import inconsistent.
void TForm3::ConfirmaRecebimento() {
    const std::string chave = ChaveDocumento();
    {
        // A key already in the history is not sent again. The inner block frees this query before
        // the service is called.
        TConsulta h("SELECT COUNT(*) FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE EVENTO = 1 AND CHAVE_ACESSO = :CHAVE",
                    {{"CHAVE", Variant(chave)}});
        if (h->Fields[0]->AsFloat() > 0) return;
    }
    // The event time comes from the database session rather than the workstation's clock, with a
    // "T" between date and time.
    TConsulta d("select to_char(current_date, 'RRRR-MM-DD')||'T'||to_char(current_date, 'HH24:MI:SS') as data_hora_evento from dual");
    const int empresa = static_cast<int>(Num(F_Nota_Entrada_Novo->Q_Nota_Entrada, "codigo_empresa"));
    const std::string cnpj = SomenteNumeros(Txt(F_Nota_Entrada_Novo->Q_Empresa, "cnpj"));
    // The smart pointer frees the component on the Abort path as well.
    std::unique_ptr<TspdNFe> nfe(CriaComponenteNFe(empresa));
    const std::string resposta = nfe->EnviarManifestacaoDestinatario(1, chave, "91", FusoHorarioUF(nfe->UF), 1,
                                                                     d->Fields[0]->AsString(), "Confirmação", cnpj);
    // The reply is stored whole below; its lines are never read.
    const TRetornoManager r = LeRetornoSefaz(resposta, false);
    // Any status other than 135 is a refusal. Nothing is written to the history, so a later
    // attempt for the same key is still possible.
    if (Trim(r.situacao) != "135") {
        Application->MessageBox("Chave de Acesso " + chave + " não pode ser manifestada pelo seguinte motivo: " + r.descricaoSituacao + "!",
                                "Erro", MB_OK | MB_ICONERROR);
        Abort();
    }
    // Written only after acceptance; this row with EVENTO 1 is what the count at the top finds
    // next time.
    Executa("INSERT INTO KODRU_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, DATA_EVENTO, EVENTO, JUSTIFICATIVA, USUARIO, "
            "WEBSERVICE_RETORNO, CODIGO_EMPRESA, ESPECIE) VALUES (KODRU_NFE.SQ_HISTORICO_MANIFESTO.NEXTVAL, :CHAVE, SYSDATE, '1', NULL, "
            "USER, :RETORNO, :EMPRESA, 'NFE')",
            {{"CHAVE", Variant(chave)}, {"RETORNO", Variant(resposta)}, {"EMPRESA", Variant(static_cast<double>(empresa))}});
}
