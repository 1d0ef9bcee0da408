/*
 * Runs the dialog that prints the documents belonging to a selection of CT-e. The entry functions
 * at the end write the selected ids to key list 16 and show the form, whose role query then finds
 * which kinds of document apply and ticks their boxes. A click first checks the status of the
 * CT-e, then fills an office template for each contract or declaration, and leaves freight letters
 * and refuelling to the manager's callbacks. Filling a template means creating its stored queries
 * as named components, running them and freeing them again. The steps share ppQ_Reports' current
 * row, cont and DocOpenOffice, so their order matters.
 */
#include "src/edoc/U_eDocImpressaoDocumentos.h"

#include <memory>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/Office.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ShellAPI.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ImprimeDocumento.h"

// Set only while ImprimeDocumentosCTe has the dialog open, null otherwise.
TF_eDocImpressaoDocumentos* F_eDocImpressaoDocumentos = nullptr;

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// Limits templates to folders granted to a group of the logged-in database user. It relies on the
// alias M for the template table, as the two conditions below rely on C for the CT-e.
const char* kGrupoDoModelo =
    "EXISTS (SELECT 1 FROM KODRU.GRUPO_DOCUMENTO_PASTA PASTA, KODRU.GRUPO_DOCUMENTO_USUARIO GRUPO "
    "WHERE PASTA.ID_GRUPO_DOCUMENTO_PASTA = M.ID_GRUPO_DOCUMENTO_PASTA "
    "AND GRUPO.ID_GRUPO_DOCUMENTO = PASTA.ID_GRUPO_DOCUMENTO AND GRUPO.USUARIO = TRIM(USER))";
// The subcontracted carrier is a carrier and none of the companies.
const char* kSubcontratadoTerceiro =
    "EXISTS (SELECT 1 FROM KODRU_VEN.ENTIDADE E, KODRU_VEN.TRANSPORTADORA T "
    "WHERE E.ID_ENTIDADE = C.SUBCONTRATADO_ID_ENTIDADE AND T.ID_ENTIDADE = E.ID_ENTIDADE "
    "AND NOT EXISTS (SELECT 1 FROM KODRU_FIS.EMPRESA EM WHERE EM.CGC = E.CPF_CNPJ))";
const char* kCTeSelecionado = "C.ID_CTE IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 16)";

// One row per CT-e and kind of document: CO contract, DE declaration, CA freight letter, AB
// refuelling. A CT-e with a contract and refuelling gives two rows, AB before CO by the final
// order. For a declaration TOMADOR_PAPEL picks the entity whose templates apply: 0 sender, 1
// dispatcher, 2 receiver, 3 consignee, 4 the separately stored payer.
std::string SqlPapeis() {
    const std::string modelo =
        "M.NOME_ARQUIVO || '-' || C.ID_CTE NOME_ARQUIVO, M.MODELO, M.TIPO TIPO_DOCUMENTO, C.ID_CTE, C.SITUACAO, "
        "C.FORMA_EMISSAO, C.NUMERO_DOCUMENTO ";
    // The kinds without a template fill the same columns with nulls, because every branch of a
    // UNION must have the same columns in the same order.
    const std::string semModelo =
        "NULL NOME_ARQUIVO, NULL MODELO, NULL TIPO_DOCUMENTO, C.ID_CTE, C.SITUACAO, C.FORMA_EMISSAO, "
        "C.NUMERO_DOCUMENTO ";
    return std::string("SELECT /*PRG #7731*/ * FROM (") +
           "SELECT M.ID_MODELO_DOCUMENTO, 'CO' TIPO, " + modelo +
           "FROM KODRU_FIS.CTE C, KODRU_VEN.PARAMETROS P, KODRU.MODELO_DOCUMENTO M WHERE " + kCTeSelecionado +
           " AND P.CODIGO_EMPRESA = C.CODIGO_EMPRESA AND M.ID_MODELO_DOCUMENTO = P.ID_MODELO_DOCUMENTO_CONTRATO "
           "AND EXISTS (SELECT 1 FROM KODRU_FIS.CTE_VIAGEM_PEDIDO VP, KODRU_FIS.CTE_VIAGEM V "
           "WHERE VP.ID_CTE = C.ID_CTE AND V.ID_CTE_VIAGEM = VP.ID_CTE_VIAGEM AND V.SUBCONTRATACAO = 1) "
           "AND C.TIPO_CTE IN (0, 3) AND " + kGrupoDoModelo + " AND " + kSubcontratadoTerceiro +
           " UNION ALL "
           "SELECT M.ID_MODELO_DOCUMENTO, 'DE' TIPO, " + modelo +
           "FROM KODRU_FIS.CTE C, KODRU_VEN.DOCUMENTOS_TRANSPORTADORA D, KODRU.MODELO_DOCUMENTO M WHERE " +
           kCTeSelecionado +
           " AND D.CODIGO_EMPRESA = C.CODIGO_EMPRESA AND D.ID_ENTIDADE = CASE C.TOMADOR_PAPEL "
           "WHEN 0 THEN C.ID_ENTIDADE_REMETENTE WHEN 1 THEN C.ID_ENTIDADE_EXPEDIDOR "
           "WHEN 2 THEN C.ID_ENTIDADE_RECEBEDOR WHEN 3 THEN C.ID_ENTIDADE_DESTINATARIO "
           "WHEN 4 THEN C.TOMADOR_ID_ENTIDADE END "
           "AND M.ID_MODELO_DOCUMENTO = D.ID_MODELO_DOCUMENTO "
           "AND NOT EXISTS (SELECT 1 FROM KODRU_FIS.CTE S WHERE S.ID_CTE_SUBSTITUIDO = C.ID_CTE) "
           "AND C.TIPO_CTE IN (0, 3) AND " + kGrupoDoModelo +
           " UNION ALL "
           "SELECT 0 ID_MODELO_DOCUMENTO, 'CA' TIPO, " + semModelo + "FROM KODRU_FIS.CTE C WHERE " + kCTeSelecionado +
           " AND EXISTS (SELECT 1 FROM KODRU_FIS.CTE_CARTA_FRETE F WHERE F.ID_CTE = C.ID_CTE) "
           "AND C.TIPO_CTE IN (0, 3) AND " + kSubcontratadoTerceiro +
           " UNION ALL "
           "SELECT 0 ID_MODELO_DOCUMENTO, 'AB' TIPO, " + semModelo + "FROM KODRU_FIS.CTE C WHERE " + kCTeSelecionado +
           " AND EXISTS (SELECT 1 FROM KODRU_FIS.CTE_VIAGEM_PEDIDO VP, KODRU_FIS.CTE_VIAGEM_ABASTECIMENTO A "
           "WHERE VP.ID_CTE = C.ID_CTE AND A.ID_CTE_VIAGEM = VP.ID_CTE_VIAGEM)"
           ") PAPEIS ORDER BY ID_CTE, TIPO";
}

// "contrato.odt-12" keeps the office program's file type: "contrato-12.odt".
std::string NomeDoCTe(const std::string& NomeArquivo, const std::string& IdCTe) {
    // The query appends the CT-e id after the file type, so the id has to be moved in front of it.
    // A name without a file type, such as "contrato-12", is returned unchanged.
    std::string n = NomeArquivoModelo(NomeArquivo);
    const std::string sufixo = "-" + IdCTe;
    if (n.size() > sufixo.size() && n.compare(n.size() - sufixo.size(), sufixo.size(), sufixo) == 0) {
        std::string base = n.substr(0, n.size() - sufixo.size());
        std::string ext = ExtractFileExt(base);
        if (!ext.empty()) return base.substr(0, base.size() - ext.size()) + sufixo + ext;
    }
    return n;
}

void Advertencia(const std::string& texto, int icone) {
    Application->MessageBox(texto, ".:: Advertência ::.", MB_OK | icone);
}

}  // namespace

TF_eDocImpressaoDocumentos::TF_eDocImpressaoDocumentos(TComponent* AOwner, TImpressaoDocumentosCTe Gerenciador)
    : TF_Print_Form5(AOwner), gerenciador_(std::move(Gerenciador)) {
    SetName("F_eDocImpressaoDocumentos");
    SetCaption("Impressão de Documentos");
    // Every box starts disabled and clear; FormShow turns on those that have something to print.
    auto caixa = [this](const char* nome, const char* titulo, int topo) {
        TCheckBox* c = NovoComponente<TCheckBox>(this, this, nome);
        c->SetCaption(titulo);
        c->SetBounds(16, topo, 200, 17);
        c->SetEnabled(false);
        c->SetChecked(false);
        return c;
    };
    chkContrato = caixa("chkContrato", "Contrato Prestação Serviço", 40);
    chkDeclaracao = caixa("chkDeclaracao", "Declaração", 60);
    chkCartaFrete = caixa("chkCartaFrete", "Carta Frete", 80);
    chkAbastecimento = caixa("chkAbastecimento", "Abastecimento Viagem", 100);
    ppQ_Reports = NovoComponente<TQuery>(this, nullptr, "ppQ_Reports");
    ppQ_Reports->DatabaseName = "DATA_BASE";
    ppQ_Reports->SQL.SetText(SqlPapeis());

    DiretorioTemp = IncludeTrailingPathDelimiter(vs::os::TempFolder());
    // Falls back to a fixed folder when the temporary one is missing or its path is longer than
    // 260 characters. The ending backslash is needed, as file names are appended directly.
    if (DiretorioTemp.size() > 260 || !DirectoryExists(DiretorioTemp)) DiretorioTemp = "C:\\WINDOWS\\TEMP\\";
    OnShow = [this](TObject* s) { FormShow(s); };
}

// Maps the TIPO codes of SqlPapeis to their boxes; an unknown code gives null, which FormShow
// skips.
TCheckBox* TF_eDocImpressaoDocumentos::CaixaDoTipo(const std::string& Tipo) {
    if (Tipo == "CO") return chkContrato;
    if (Tipo == "DE") return chkDeclaracao;
    if (Tipo == "CA") return chkCartaFrete;
    if (Tipo == "AB") return chkAbastecimento;
    return nullptr;
}

void TF_eDocImpressaoDocumentos::FormShow(TObject*) {
    // Closed first so that the query reads key list 16 as it was filled for this dialog.
    ppQ_Reports->Close();
    ppQ_Reports->Open();
    for (ppQ_Reports->First(); !ppQ_Reports->Eof(); ppQ_Reports->Next())
        if (TCheckBox* c = CaixaDoTipo(ppQ_Reports->FieldByName("TIPO")->AsString())) {
            c->SetEnabled(true);
            c->SetChecked(true);
        }
    ppQ_Reports->First();
    // Looked up once per showing; the click handler compares it with "NENHUM" before it tries any
    // template.
    Software = SoftwareOffice();
}

// ------------------------------------------------------------------ the engine

void TF_eDocImpressaoDocumentos::CriaFontesDados(double Modelo) {
    // Two passes over the template's queries. All commands go through VerificaConsultaModelo
    // before the first component is made, so an exception there leaves no half-built set.
    QueryPtr q = AbreConsultasModelo(Modelo);
    for (; !q->Eof(); q->Next())
        VerificaConsultaModelo(q->FieldByName("NOME")->AsString(), q->FieldByName("COMANDO_SQL")->AsString());
    for (q->First(); !q->Eof(); q->Next()) {
        const std::string nome = q->FieldByName("NOME")->AsString();
        // The names are the only link to these components: AtualizaDetalhes, PreencheDocumento and
        // DestroiFontesDados find them again by prefix and query name.
        TQuery* c = NovoComponente<TQuery>(this, nullptr, "RBspd_" + nome);
        c->DatabaseName = "DATA_BASE";
        c->SQL.SetText(q->FieldByName("COMANDO_SQL")->AsString());
        TDataSource* ds = NovoComponente<TDataSource>(this, nullptr, "RBds_" + nome);
        ds->SetDataSet(c);
        const std::string mestre = q->FieldByName("NOME_MASTER")->AsString();
        // A query with a master is stored as a (detail, master) pair; one without a master gets
        // the event that refreshes its details.
        if (!mestre.empty()) detalhes_.emplace_back(nome, mestre);
        else c->AfterScroll = [this](TDataSet* m) { AtualizaDetalhes(m); };
    }
}

// A detail query takes its parameters from its master's current row (by column name) and is
// refreshed after each move of the master; a failure leaves it as it was.
void TF_eDocImpressaoDocumentos::AtualizaDetalhes(TDataSet* Mestre) {
    // Cuts off the six characters of "RBspd_": "RBspd_Itens" gives "Itens", the name under which
    // the pairs store the master.
    const std::string nome = static_cast<TComponent*>(Mestre)->Name().substr(6);
    for (const auto& [detalhe, mestre] : detalhes_) {
        auto* d = dynamic_cast<TQuery*>(FindComponent("RBspd_" + detalhe));
        if (!d || !SameText(mestre, nome)) continue;
        try {
            d->Close();
            // A parameter with no column of the same name in the master keeps the value it had.
            for (int p = 0; p < d->ParamCount(); ++p)
                if (TField* f = Mestre->FindField(d->Params[p].Name)) d->Params[p].SetValue(f->Value());
            d->Open();
        } catch (const EAbort&) {
            // EAbort is a deliberate stop and must reach the caller; other errors end here so that
            // the remaining details are still refreshed.
            throw;
        } catch (const std::exception&) {
        }
    }
}

void TF_eDocImpressaoDocumentos::DestroiFontesDados(double Modelo) {
    // The names come from the template's own queries, so only its components are freed. A name
    // that is not found is skipped, which makes the call harmless when nothing was created.
    QueryPtr q = AbreConsultasModelo(Modelo);
    for (; !q->Eof(); q->Next())
        for (const char* prefixo : {"RBpp_", "RBds_", "RBspd_"})
            if (TComponent* c = FindComponent(prefixo + q->FieldByName("NOME")->AsString())) c->Free();
    detalhes_.clear();
}

// The current CT-e's document is number cont - 1; every row of a master query fills the
// template again into that place. A model without a master query yields no document.
void TF_eDocImpressaoDocumentos::PreencheDocumento(const std::string& ArquivoModelo, double Modelo) {
    QueryPtr q = AbreConsultasModelo(Modelo);
    const std::string ext = ExtractFileExt(ArquivoModelo);
    // With "contrato-12.odt" and cont at 1 the result is "contrato-12_0.odt", so the template file
    // itself is not overwritten.
    const std::string doc =
        ArquivoModelo.substr(0, ArquivoModelo.size() - ext.size()) + "_" + std::to_string(cont - 1) + ext;
    bool preenchido = false;
    for (; !q->Eof(); q->Next()) {
        // Details are not run from here; they follow their master through AfterScroll.
        if (q->FieldByName("ID_QUERY_MASTER")->AsFloat() > 0) continue;
        auto* c = dynamic_cast<TQuery*>(FindComponent("RBspd_" + q->FieldByName("NOME")->AsString()));
        if (!c) continue;
        c->Close();
        c->Open();
        for (c->First(); !c->Eof(); c->Next()) {
            vs::os::ValoresModelo valores;
            // Each column goes in as a name and text pair, with an empty text for null.
            for (int i = 0; i < c->FieldCount(); ++i)
                valores.emplace_back(c->Fields[i]->FieldName, c->Fields[i]->IsNull() ? "" : c->Fields[i]->AsString());
            vs::os::PreencheModeloOffice(ArquivoModelo, doc, valores);
            preenchido = true;
        }
    }
    // Added once however many rows were filled. Without a row nothing is added, and
    // DocumentoOffice reads that from the unchanged list size.
    if (preenchido) DocOpenOffice.push_back(doc);
}

void TF_eDocImpressaoDocumentos::DocumentoOffice(bool Imprime) {
    const double modelo = ppQ_Reports->FieldByName("ID_MODELO_DOCUMENTO")->AsFloat();
    const std::size_t antes = DocOpenOffice.size();
    try {
        // Clears what an earlier run of the same template may have left, for instance after an
        // EAbort that skipped the cleanup in the click handler. Otherwise the new components would
        // meet old ones of the same name.
        DestroiFontesDados(modelo);
        CriaFontesDados(modelo);
        const std::string arquivo = DiretorioTemp + NomeDoCTe(ppQ_Reports->FieldByName("NOME_ARQUIVO")->AsString(),
                                                              ppQ_Reports->FieldByName("ID_CTE")->AsString());
        // The template is stored in the database and has to become a file before it can be filled.
        vs::os::WriteAllBytes(arquivo, ppQ_Reports->FieldByName("MODELO")->Value().AsBytes());
        PreencheDocumento(arquivo, modelo);
        if (DocOpenOffice.size() == antes) return;
        if (Imprime) {
            // The application's current printer, one copy; the office program's end is the wait.
            try {
                // A printing error is dropped here, so the remaining documents of the batch still
                // get their turn.
                vs::os::ImprimeOffice(DocOpenOffice.back(), "", 1);
            } catch (const std::exception&) {
            }
        } else {
            // For viewing, the document is converted to PDF in the template's folder and opened
            // with the program registered for that type.
            for (const std::string& pdf : vs::os::ConverteOfficePdf({DocOpenOffice.back()}, ExtractFileDir(arquivo)))
                ShellExecute(nullptr, "open", pdf, "", "", SW_SHOWNORMAL);
        }
    } catch (const EModeloRecusado& e) {
        // A refused template shows its own reason; the general handler below would replace it with
        // the standard message.
        MessageDlg(e.Message, mtError, {mbOK});
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        Advertencia(kMsgFalhaModeloOffice, MB_ICONWARNING);
    }
}

void TF_eDocImpressaoDocumentos::B_VisualizaClick(TObject* Sender) {
    // The sender decides the mode for the whole run: B_Imprime prints, any other sender previews.
    const bool imprime = Sender == B_Imprime;
    if (!chkContrato->Checked() && !chkDeclaracao->Checked() && !chkCartaFrete->Checked() &&
        !chkAbastecimento->Checked()) {
        MessageDlg("É Necessário Informar um Tipo de Documento!", mtWarning, {mbOK});
        Abort();
    }
    if (!ppQ_Reports->Active()) ppQ_Reports->Open();
    // All rows are checked before the first document is made, so a batch is not stopped halfway by
    // a status. Kinds that are not ticked count too. A CT-e with issue form 1 and a status other
    // than "A" stops everything; with another issue form the same status passes.
    for (ppQ_Reports->First(); !ppQ_Reports->Eof(); ppQ_Reports->Next())
        if (ppQ_Reports->FieldByName("SITUACAO")->AsString() != "A" &&
            ppQ_Reports->FieldByName("FORMA_EMISSAO")->AsInteger() == 1) {
            MessageDlg("O CT-e " + ppQ_Reports->FieldByName("NUMERO_DOCUMENTO")->AsString() +
                           " Não esta com situação Autorizada! Por favor Verifique.",
                       mtWarning, {mbOK});
            Abort();
        }
    if (chkContrato->Checked() || chkDeclaracao->Checked()) {
        // Numbering and list start afresh on each click, so the first document gets number 0.
        cont = 0;
        DocOpenOffice.clear();
        for (ppQ_Reports->First(); !ppQ_Reports->Eof(); ppQ_Reports->Next()) {
            const std::string tipo = ppQ_Reports->FieldByName("TIPO")->AsString();
            if (!((tipo == "CO" && chkContrato->Checked()) || (tipo == "DE" && chkDeclaracao->Checked()))) continue;
            try {
                // List 17 is emptied and given just the current CT-e before the template's queries
                // run.
                LimpaClausulaIn(17);
                InsereClausulaIn(17, ppQ_Reports->FieldByName("ID_CTE")->Value());
                // Counted only once the key is stored; a CT-e skipped by the handlers below uses
                // up no number.
                ++cont;
            } catch (const EAbort&) {
                throw;
            } catch (const std::exception&) {
                Advertencia("Problemas ao buscar o modelo. Verifique o cadastro de modelos!", MB_ICONERROR);
                continue;
            }
            if (ppQ_Reports->FieldByName("TIPO_DOCUMENTO")->AsString() == "R")
                MessageDlg("Modelos do gerador de relatórios não podem ser impressos nesta versão.", mtError, {mbOK});
            else if (Software == "NENHUM")
                Advertencia(kMsgSemSoftwareOffice, MB_ICONERROR);
            else
                DocumentoOffice(imprime);
            // Runs after each document, including when DocumentoOffice reported an error, so the
            // next template starts without these components.
            DestroiFontesDados(ppQ_Reports->FieldByName("ID_MODELO_DOCUMENTO")->AsFloat());
        }
        if (imprime) DocOpenOffice.clear();
    }
    // The manager may leave a callback unset; that kind is then passed over without a message.
    if (chkCartaFrete->Checked() && gerenciador_.imprimeCartaFrete) gerenciador_.imprimeCartaFrete(imprime);
    if (chkAbastecimento->Checked() && gerenciador_.previewAbastecimentoViagem)
        gerenciador_.previewAbastecimentoViagem(imprime);
    Application->MessageBox("Processo Concluído!", ".:: Aviso ::.", MB_OK | MB_ICONINFORMATION);
}

// List 16 must be filled before the form shows, because FormShow queries it at once. With a null
// or empty selection the list stays empty, every branch of the query finds nothing and all boxes
// remain disabled.
void ImprimeDocumentosCTe(TComponent* Dono, TDataSet* Selecionados, const TImpressaoDocumentosCTe& Gerenciador) {
    LimpaClausulaIn(16);
    if (Selecionados) {
        for (Selecionados->First(); !Selecionados->Eof(); Selecionados->Next())
            InsereClausulaIn(16, Selecionados->FieldByName("ID_CTE")->Value());
        Selecionados->First();
    }
    std::unique_ptr<TF_eDocImpressaoDocumentos, TComponentFree> f(new TF_eDocImpressaoDocumentos(Dono, Gerenciador));
    F_eDocImpressaoDocumentos = f.get();
    // Declared after f and therefore destroyed before it: the global pointer is cleared before the
    // form is freed, also when ShowModal throws.
    struct Solta {
        ~Solta() { F_eDocImpressaoDocumentos = nullptr; }
    } solta;
    f->ShowModal();
}

// An error while selecting counts as no selection and the dialog still opens, with nothing to
// tick. An empty SelecionaCTe ends the same way, since calling it throws a standard exception.
// Only EAbort keeps the dialog from opening.
void ImprimeDocumentosCTeSelecionados(TComponent* Dono, const std::function<TDataSet*()>& SelecionaCTe,
                                      const TImpressaoDocumentosCTe& Gerenciador) {
    TDataSet* cte = nullptr;
    try {
        cte = SelecionaCTe();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
    }
    ImprimeDocumentosCTe(Dono, cte, Gerenciador);
}
