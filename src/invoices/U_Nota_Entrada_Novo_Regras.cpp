// The header record rules of the inbound invoice: defaults of a new header, the checks before
// a post (in their fixed order, each refusing with its own message), the follow-ups after it,
// the refusal of a delete and the walk from a complement invoice to its origin invoice. Every
// value reaches the statements as a bound parameter.
#include <cmath>
#include <memory>
#include <set>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

namespace {

using vs::data::Params;

// Returns a query that has its text but is still closed, so the caller can bind parameters before
// opening or executing it. It has no owner component; the returned pointer alone keeps it alive.
std::unique_ptr<TQuery, TComponentFree> Consulta(const std::string& Sql) {
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(Sql);
    return q;
}

// Binds one input parameter by name. A Null or empty value brings no type of its own, so the
// parameter is declared a string and cleared; the statement then sees a Null, and a comparison
// with "=" on it matches no row.
void Liga(TQuery& q, const char* Nome, const Variant& Valor) {
    TParam* p = q.ParamByName(Nome);
    p->ParamType = ptInput;
    if (Valor.IsNullOrEmpty()) {
        p->DataType = ftString;
        p->Clear();
    } else {
        p->SetValue(Valor);
    }
}

// The first row of a statement with its parameters bound by name; an empty list without rows.
std::unique_ptr<TQuery, TComponentFree> Abre(const std::string& Sql,
                                             std::initializer_list<std::pair<const char*, Variant>> Valores) {
    // Parameters are bound before Open because the statement runs there. Callers read the first
    // row or test IsEmpty, and the rows last as long as the returned pointer: chained calls on the
    // temporary must finish within one expression.
    auto q = Consulta(Sql);
    for (const auto& [nome, valor] : Valores) Liga(*q, nome, valor);
    q->Open();
    return q;
}

// The first row of a catalogue statement with one parameter, as LinhaCatalogo reads it: once per
// value while a TLeituraUnicaCatalogos lives (the closing's item walk posts the header per item).
std::vector<Variant> LinhaCatalogoNota(const char* Tabela, const std::string& Sql, const char* Nome,
                                       const Variant& Valor) {
    // The value is passed twice: as text, to identify the row, and through the lambda, to bind it
    // when the statement has to run. The lambda holds references to this call's arguments, so it
    // must not be kept after the call returns.
    return LinhaCatalogo(Tabela, Sql, Valor.IsNullOrEmpty() ? std::string() : VarToStr(Valor),
                         [&](TQuery& q) { Liga(q, Nome, Valor); });
}

// A column of such a row as a number, 0 for Null.
double Numero(const std::vector<Variant>& Linha, size_t Coluna) {
    // The row must not be empty: the index is unchecked, so callers test for an empty list first.
    // A Null column and a stored 0 can't be told apart in the result.
    return Linha[Coluna].IsNullOrEmpty() ? 0.0 : Linha[Coluna].AsFloat();
}

// Shows the message and then raises through Abort, the silent exception that stops the pending
// post or delete. Code after a call can rely on the check having passed, which is why the function
// is marked noreturn.
[[noreturn]] void Recusa(const std::string& Texto, TMsgDlgType Tipo = mtError) {
    MessageDlg(Texto, Tipo, TMsgDlgButtons{mbOK});
    Abort();
}

// The system's titled warning box.
[[noreturn]] void RecusaAdvertencia(const std::string& Texto) {
    // Same ending as Recusa, with the message box's own title in place of the dialog type.
    Application->MessageBox(Texto, ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
    Abort();
}

// Accepts digits alone: "007" gives 7, while "A1", "-5", "1 2" and the empty string are refused
// and leave n as it was. Callers trim first, since a blank would be refused too.
bool NumeroInteiro(const std::string& s, std::int64_t& n) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // A run of digits too long for 64 bits converts to 0 and still returns true, so a caller with
    // a range must test the range as well.
    n = StrToInt64Def(s, 0);
    return true;
}

// Does nothing when the editor is null, the name is unknown or the control can't take the focus,
// so callers can use it without checks of their own. A control on a hidden page can't take it, so
// its page must be brought up first.
void Foca(TComponent* Editor, const char* Nome) {
    if (!Editor) return;
    if (auto* c = dynamic_cast<TWinControl*>(Editor->FindComponent(Nome)))
        if (c->CanFocus()) FocaControle(c);
}

}  // namespace

// A condition to append to a WHERE clause. It names the category table by the alias T, so a
// statement using it must give the table that alias. USER is the Oracle session's user, so the
// permission follows the database login.
const char* const kCategoriaPermitidaUsuario =
    "T.ATIVA = 1 AND (T.UTILIZA_PERMISSAO_USUARIO = 0 OR (T.UTILIZA_PERMISSAO_USUARIO = 1 AND EXISTS "
    "(SELECT 1 FROM KODRU_MAT.CATEGORIA_ENTRADA_USUARIO U WHERE U.SEQUENCIAL_CATEGORIA_ENTRADA = T.SEQUENCIAL_CATEGORIA_ENTRADA "
    "AND U.USUARIO = USER)))";
const char* const kRecusaCategoriaUsuario = "Usuário não possui permissão para a Categoria escolhida! Por favor, verifique!";

// True when the category exists, is active and is either free for everyone or granted to the
// session's user. A Null category is refused without a query.
bool CategoriaPermitidaUsuario(const Variant& Categoria) {
    if (Categoria.IsNullOrEmpty()) return false;
    return !Abre(std::string("SELECT /*PRG #1753*/ 1 FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA T"
                             " WHERE T.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA AND ") +
                     kCategoriaPermitidaUsuario,
                 {{"CATEGORIA", Categoria}})
                ->IsEmpty();
}

// ---------------------------------------------------------------------------------------------
// Field access on the header row

namespace {

// A thin view over the dataset whose event is running. It owns nothing and is built anew in each
// handler; its methods act on the current row, so changes made with Set become part of the post in
// progress.
struct Cabecalho {
    TDataSet* d;
    TField* F(const char* n) const { return d->FieldByName(n); }
    // Text of blanks counts as empty, but a numeric 0 does not, since its text is "0". Use Num
    // when zero should mean missing.
    bool Vazio(const char* n) const { return F(n)->IsNull() || Trim(F(n)->AsString()).empty(); }
    std::string Txt(const char* n) const { return F(n)->AsString(); }
    double Num(const char* n) const { return F(n)->IsNull() ? 0 : F(n)->AsFloat(); }
    Variant Val(const char* n) const { return F(n)->Value(); }
    // Writes a field even when it is read-only for the user, and puts the ReadOnly flag back
    // afterwards. A Null or empty value clears the field.
    void Set(const char* n, const Variant& v) const {
        TField* f = F(n);
        bool ro = f->ReadOnly;
        f->ReadOnly = false;
        if (v.IsNullOrEmpty())
            f->Clear();
        else
            f->SetValue(v);
        f->ReadOnly = ro;
    }
    bool Novo() const { return d->State() == dsInsert; }
    // The situation as stored before this edit. A new row has none, so it gives "", which differs
    // from "F"; a new header posted directly as "F" therefore counts as closing, while F to F does
    // not.
    std::string SituacaoAnterior() const {
        if (Novo()) return "";
        Variant v = F("SITUACAO")->OldValue();
        return v.IsNullOrEmpty() ? "" : v.AsString();
    }
    // This post closes the invoice.
    bool Fecha() const { return Txt("SITUACAO") == "F" && SituacaoAnterior() != "F"; }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Defaults of a new header

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterInsert(TDataSet* DataSet) {
    // The row is already in insert state here, so these values are defaults that the user or an
    // import can still change before the post.
    Cabecalho c{DataSet};
    c.Set("TIPO_FRETE", Variant("C"));
    for (const char* n : {"TOTAL_PRODUTOS", "VALOR_SERVICO", "VALOR_TOTAL"}) c.Set(n, Variant(0));
    // The key is drawn at insert, not at post, so items and checks can refer to it at once. An
    // insert that is given up leaves a gap in the sequence, as sequence values are not returned.
    auto seq = Consulta("SELECT KODRU_MAT.SQ_NOTA_ENTRADA.NEXTVAL SEQUENCIAL FROM DUAL ");
    seq->Open();
    c.Set("SEQUENCIAL_NOTA_ENTRADA", seq->FieldByName("SEQUENCIAL")->Value());

    // The company chosen in the form wins; 0 means none was chosen, and the session's current
    // company is taken.
    double empresa = EmpresaEscolhida();
    if (empresa == 0) empresa = EmpresaAtual().AsFloat();
    c.Set("CODIGO_EMPRESA", Variant(empresa));
    // The inner join needs the company to have a country. Without one no row comes back, and the
    // IsEmpty test below keeps the country from being compared.
    auto emp = Abre("SELECT /*PRG #1753*/ E.RAZAO_SOCIAL, E.UF, P.CODIGO_PAIS FROM KODRU_FIS.EMPRESA E, KODRU_FIS.PAIS P"
                    " WHERE P.ID_PAIS = E.ID_PAIS AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                    {{"CODIGO_EMPRESA", Variant(empresa)}});
    c.Set("RAZAO_SOCIAL_EMPRESA", emp->FieldByName("RAZAO_SOCIAL")->Value());
    c.Set("UF_EMPRESA", emp->FieldByName("UF")->Value());
    c.Set("CODIGO_PAIS", emp->FieldByName("CODIGO_PAIS")->Value());
    if (!emp->IsEmpty() && emp->FieldByName("CODIGO_PAIS")->AsFloat() == 598) c.Set("SERIE", Variant("A"));

    c.Set("CONFERIDA", Variant("N"));
    // The date comes from the server, so a wrong workstation clock has no effect. The floor drops
    // the time of day, which is the fraction: 45000.75 becomes 45000. Later checks compare whole
    // days.
    c.Set("DATA_ENTRADA", Variant(TDateTime(std::floor(DataHoraServidor().Value))));
    c.Set("SENHA", Variant(ProximaSequencia("Kodru_Mat.SQ_Senha_Nota")));
    for (const char* n : {"SUBSTITUICAO_ICMS", "FRETE", "DESCONTOS", "DESPESAS_ACESSORIAS", "VALOR_IPI", "VALOR_SERVICO"})
        c.Set(n, Variant(0));
    c.Set("SITUACAO", Variant("A"));
    c.Set("DESCRICAO_SITUACAO", Variant("ABERTA"));
    c.Set("ORIGEM", Variant("M"));
    c.Set("TRANSFERENCIA", Variant(0));
    c.Set("CODIGO_INDICE", Variant(1));
    c.Set("IMPORTADA", Variant(0));
    c.Set("TIPO_DOCUMENTOS_RELACIONADOS", Variant("NE"));
    for (const char* n : {"RATEIO_MANUAL", "VOUCHER", "VOUCHER_UTILIZADO", "VALOR_RESSARCIMENTO", "VALOR_FCP_ST"})
        c.Set(n, Variant(0));
    // Without an editor, as when the header is inserted without the detail form, there are no
    // controls to switch.
    if (Editor) Editor->HabilitaFornecedorOuCliente(0);
}

// ---------------------------------------------------------------------------------------------
// Checks before a post

void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforePost(TDataSet* DataSet) {
    // Runs for each post of the header. A refusal raises through Abort and nothing is stored. The
    // order matters: step 8 reads the category that later steps use, step 9 gathers the documents
    // for step 10, step 13 settles ORIGEM before step 17 reads it, and the lock of step 17 comes
    // before the number of step 19.
    Cabecalho c{DataSet};
    // Both the editor object and its form may be missing. Steps that need controls look them up by
    // component name and fall back on the dataset, so renaming a control in the form silently
    // changes which source a check uses.
    TF_DetailGrid2* editor = Editor ? Editor->Form() : nullptr;
    bool editorVisivel = editor && editor->Showing();
    double chaveNota = c.Num("SEQUENCIAL_NOTA_ENTRADA");
    double empresa = c.Num("CODIGO_EMPRESA");
    bool notaFechada = false;
    if (editor)
        if (auto* b = dynamic_cast<TControl*>(editor->FindComponent("b_conferir_nota")))
            notaFechada = b->Caption() == "&Reabrir Nota";

    // 1. Imported by the accounting API.
    if (!c.Vazio("IMPORTACAO_VELMORRA_API"))
        Recusa("Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção utilizar o "
               "cadastro de Manutenção Nota Entrada! ");

    // 2. A key the tax authority reports cancelled or unknown.
    std::string erroSefaz = Editor ? Trim(Editor->ErroChaveAcessoSefaz()) : "";
    // Both conditions are needed: the tax authority's answer matters just while a key is still
    // filled in. Clearing the key lets the header be saved.
    if ((erroSefaz == "CANCELADA" || erroSefaz == "NÃO LOCALIZADA") && !Trim(c.Txt("CHAVE_ACESSO_NFE")).empty())
        Recusa("Não é permitido gravar essa Nota com a Chave de acesso " + Trim(c.Txt("CHAVE_ACESSO_NFE")) +
               " pois ela se encontra com a situação " + erroSefaz + ", na SEFAZ! Por favor,verifique! ");

    // 3. Series of a rural producer's own NF-e.
    int produtorRural = Editor ? Editor->vNFE_Produtor_Rural() : 0;
    // An empty series passes here. Both ends of the range are allowed, so 920 and 969 pass, while
    // 919, 970 and "920A" are refused.
    if (produtorRural == 1 && !c.Vazio("SERIE")) {
        std::int64_t serie = 0;
        if (!NumeroInteiro(Trim(c.Txt("SERIE")), serie) || serie < 920 || serie > 969)
            Recusa("Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, verifique "
                   "configuração nos Parametros Comerciais, aba Faturamento!");
    }

    // 4. The counterpart.
    {
        // This flag is the header's own field and lives in this block; from step 8 on, the flag of
        // the same name comes from the category.
        bool devolucao = c.Num("DEVOLUCAO") == 1;
        std::string rotulo = devolucao ? "Cliente" : "Fornecedor";
        bool vazio = c.Vazio(devolucao ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR");
        // With the form present, its label and edit take precedence over the dataset, so the
        // message uses the word on the screen and the test sees the text the user sees.
        if (editor) {
            if (auto* l = dynamic_cast<TControl*>(editor->FindComponent("Label1"))) rotulo = l->Caption();
            if (auto* e = dynamic_cast<TCustomEdit*>(editor->FindComponent("DBEdit1"))) vazio = Trim(e->Text()).empty();
        }
        if (vazio) Recusa("Informe o " + rotulo + " para prosseguir com o cadastro da Nota de Entrada");
    }

    // 5. Another header with the same data.
    {
        // SEM_FORNECEDOR selects the branch of the OR: 1 compares the client, 0 the supplier. The
        // flag is needed because comparing a Null supplier with "=" would match nothing.
        bool semFornecedor = c.Vazio("CODIGO_FORNECEDOR");
        // The invoice's own key is excluded, so saving an existing header again does not find
        // itself. ESPECIE is compared without regard to case, SERIE exactly, and a Null property
        // matches headers of any property.
        auto q = Abre(
            "SELECT /*PRG #1753*/ COUNT(*) QUANTIDADE FROM KODRU_MAT.NOTA_ENTRADA N"
            " WHERE N.SEQUENCIAL_NOTA_ENTRADA <> :SEQUENCIAL_NOTA_ENTRADA"
            "   AND N.CODIGO_EMPRESA = :CODIGO_EMPRESA"
            "   AND ((:SEM_FORNECEDOR = 1 AND N.CODIGO_FORNECEDOR IS NULL AND N.CODIGO_CLIENTE = :CODIGO_CLIENTE)"
            "     OR (:SEM_FORNECEDOR = 0 AND N.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR))"
            "   AND NVL(N.NOTA_ENTRADA, 0) = :NOTA_ENTRADA"
            "   AND N.SERIE = :SERIE"
            "   AND UPPER(N.ESPECIE) = UPPER(:ESPECIE)"
            "   AND N.ORIGEM = :ORIGEM"
            "   AND (:ID_PROPRIEDADE_RURAL IS NULL OR N.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL)",
            {{"SEQUENCIAL_NOTA_ENTRADA", Variant(chaveNota)},
             {"CODIGO_EMPRESA", Variant(empresa)},
             {"SEM_FORNECEDOR", Variant(semFornecedor ? 1 : 0)},
             {"CODIGO_CLIENTE", c.Val("CODIGO_CLIENTE")},
             {"CODIGO_FORNECEDOR", c.Val("CODIGO_FORNECEDOR")},
             {"NOTA_ENTRADA", Variant(c.Num("NOTA_ENTRADA"))},
             {"SERIE", c.Val("SERIE")},
             {"ESPECIE", c.Val("ESPECIE")},
             {"ORIGEM", c.Val("ORIGEM")},
             {"ID_PROPRIEDADE_RURAL", c.Val("ID_PROPRIEDADE_RURAL")}});
        // A duplicate is a question, not a refusal: answering yes lets the post go on to the next
        // steps, and anything else, closing the dialog included, stops it.
        if (q->FieldByName("QUANTIDADE")->AsInteger() > 0 &&
            MessageDlg("Já existe uma Nota Fiscal lançada com os dados informados, divergindo apenas caracteres em "
                       "maiúsculo ou minúsculo no campo \"Espécie\".\rDeseja realmente gravar essa Nota Fiscal?",
                       mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) != mrYes)
            Abort();
    }

    // 6. Active counterparts.
    struct Parte {
        // One line of the table below: the header's code field, which also serves as the key
        // column of the entity's own table, the header's name field, that table and the message.
        const char* codigo;
        const char* nome;
        const char* tabela;
        const char* mensagem;
    };
    const Parte partes[] = {
        {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "kodru_mat.fornecedor",
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "kodru_fin.cliente",
         "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL", "KODRU_VEN.Transportadora",
         "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_FUNCIONARIO", "NOME", "KODRU_RH.Funcionario",
         "Atenção! Esse Solicitante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    };
    for (const Parte& p : partes) {
        // A counterpart is checked when its code is not zero and its name is filled in, so the
        // parts an invoice doesn't use are passed over.
        if (c.Num(p.codigo) == 0 || c.Vazio(p.nome)) continue;
        // The check goes in two steps because activity is kept per entity: the code leads to
        // ID_ENTIDADE, and that id is tested.
        Variant entidade = BuscaValor(p.tabela, "ID_ENTIDADE", p.codigo, "", c.Val(p.codigo));
        // An entity that cannot be found stops the post as a number that does not convert.
        if (EntidadeAtiva(StrToFloat(VarToStr(entidade))) == 0) Recusa(p.mensagem);
    }

    // 7. The document model, while the invoice is not closed.
    if (!notaFechada && c.Vazio("CODIGO_MODELO_DOCUMENTO")) {
        // The message is shown apart from the Abort, unlike with Recusa, so the focus can be
        // placed between the two.
        MessageDlg("É necessário informar o Modelo do Documento na Aba Dados! ", mtError, TMsgDlgButtons{mbOK});
        if (editor) {
            // The page is activated before the focus is set, because Foca leaves a control on a
            // hidden page alone.
            if (auto* itens = dynamic_cast<TTabSheet*>(editor->FindComponent("TabSheetItens")))
                if (itens->PageControl()) itens->PageControl()->SetActivePage(itens);
            if (editorVisivel) Foca(editor, "DBEdtModeloDocumento");
        }
        Abort();
    }

    // 8. The category and, for a purchase, its supplier.
    enum { DEVOLUCAO, EXIGE_ORDEM_COMPRA_ANIMAIS, ATIVA, IMPRIME_NOTA_DEVOLUCAO, ATUALIZA_ESTOQUE_ENTRADA,
           NOTA_COMPLEMENTO, SOLICITA_NUMERO_RECEPCAO, VALIDAR_EMISSAO_ORDEM_COMPRA };
    const std::vector<Variant> categoria = LinhaCatalogoNota(
        "KODRU_MAT.CATEGORIA_NOTA_ENTRADA",
        "SELECT /*PRG #1753*/ DEVOLUCAO, EXIGE_ORDEM_COMPRA_ANIMAIS, ATIVA, IMPRIME_NOTA_DEVOLUCAO,"
        "       ATUALIZA_ESTOQUE_ENTRADA, NOTA_COMPLEMENTO, SOLICITA_NUMERO_RECEPCAO, VALIDAR_EMISSAO_ORDEM_COMPRA"
        "  FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA",
        "CATEGORIA", c.Val("SEQUENCIAL_CATEGORIA_ENTRADA"));
    // Valid only with a category row loaded, so uses are guarded by a test for an empty list. It
    // reads numbers; ATUALIZA_ESTOQUE_ENTRADA holds text such as "S" and is read directly in step
    // 14.
    auto cat = [&](int coluna) { return Numero(categoria, static_cast<size_t>(coluna)); };
    // False when the category was not found, so the steps that test this flag alone need no
    // further guard. Such a header gets past the category steps and is refused in step 24.
    bool devolucao = !categoria.empty() && cat(DEVOLUCAO) == 1;
    if (!categoria.empty()) {
        if (!devolucao) {
            // The statement filters on SITUACAO 'A', so a supplier that doesn't exist and one that
            // is inactive give the same empty result and the same message. Returns skip this, as
            // they may have a client instead.
            auto f = Abre("SELECT /*PRG #1754*/ codigo_fornecedor, Razao_Social, UF, forma_calculo_difal FROM "
                          "KODRU_MAT.Fornecedor\nWHERE (CODIGO_FORNECEDOR = :cgc) AND SITUACAO = 'A' ",
                          {{"cgc", c.Val("CODIGO_FORNECEDOR")}});
            if (f->IsEmpty()) {
                MessageDlg("Fornecedor inexistente ou inativo!", mtError, TMsgDlgButtons{mbOK});
                if (editorVisivel) Foca(editor, "DBEdit1");
                Abort();
            }
            // The supplier's form of calculation replaces the header's just when the supplier has
            // one; a blank keeps what the header already holds.
            if (!Trim(f->FieldByName("FORMA_CALCULO_DIFAL")->AsString()).empty())
                c.Set("FORMA_CALCULO_DIFAL", f->FieldByName("FORMA_CALCULO_DIFAL")->Value());
        }
        // Tested for new headers alone here, but the condition in step 24 also asks for an active
        // category and runs for existing headers too.
        if (c.Novo() && cat(ATIVA) == 0) Recusa("Categoria informada não está ativa!");
    }

    // 9. The counterpart's document and the company's CNPJ for the key check.
    std::string documento;
    // A rural property decides the document when there is one; the supplier or client is not
    // consulted then, even if the property is not found, and the document stays empty.
    if (!c.Vazio("ID_PROPRIEDADE_RURAL")) {
        auto pr = Abre("SELECT /*PRG #1753*/ PR.CNPJ, PE.POSSUI_CNPJ, PE.CPF_CNPJ PECUARISTA_CPF_CNPJ, PE.CNPJ "
                       "PECUARISTA_CNPJ, KODRU.SO_NUMERO(EN.CPF_CNPJ) ENTIDADE_CPF_CNPJ, CID.UF"
                       "  FROM KODRU_VEN.V_PROPRIEDADE_RURAL PR"
                       "  LEFT JOIN KODRU_PEC.PECUARISTA PE ON PE.ID_ENTIDADE = PR.ID_ENTIDADE"
                       "  LEFT JOIN KODRU_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = PR.ID_ENTIDADE"
                       "  LEFT JOIN KODRU_FIN.CEP CEP ON CEP.CEP = PR.CEP"
                       "  LEFT JOIN KODRU_FIN.CIDADE CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE"
                       " WHERE PR.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL",
                       {{"ID_PROPRIEDADE_RURAL", c.Val("ID_PROPRIEDADE_RURAL")}});
        if (!pr->IsEmpty()) {
            documento = Trim(pr->FieldByName("CNPJ")->AsString());
            // The document is the first one filled in of three: the property's CNPJ, then the
            // rancher's CPF_CNPJ or CNPJ depending on POSSUI_CNPJ, then the entity's. The left
            // joins keep the property's row when the later ones are missing.
            if (documento.empty())
                documento = Trim(pr->FieldByName(pr->FieldByName("POSSUI_CNPJ")->AsInteger() == 0 ? "PECUARISTA_CPF_CNPJ"
                                                                                                 : "PECUARISTA_CNPJ")
                                     ->AsString());
            if (documento.empty()) documento = pr->FieldByName("ENTIDADE_CPF_CNPJ")->AsString();
        }
    } else {
        documento = c.Txt(c.Vazio("CODIGO_FORNECEDOR") ? "CGC_CLIENTE" : "CGC_FORNECEDOR");
    }
    std::string cnpjEmpresa;
    // Stays empty when no company was chosen in the form; the validation below then receives an
    // empty CNPJ for the company.
    if (double escolhida = EmpresaEscolhida(); escolhida != 0)
        cnpjEmpresa = SomenteNumeros(VarToStr(BuscaValor("kodru_fis.empresa", "CGC", "CODIGO_EMPRESA", "", Variant(escolhida))));

    // 10. The access key.
    {
        Variant eletronico = BuscaValor("KODRU_FIS.MODELO_DOCUMENTO_EFD", "ELETRONICO", "ID_MODELO_DOCUMENTO_EFD", "",
                                        c.Val("ID_MODELO_DOCUMENTO_EFD"));
        // The key counts as expected unless the form has the control and it is disabled. A post
        // without a form therefore goes through the full check.
        bool campoChave = true;
        if (editor)
            if (auto* k = dynamic_cast<TControl*>(editor->FindComponent("DBEdit_ChaveAcessoNFe"))) campoChave = k->Enabled();
        if (!eletronico.IsNullOrEmpty() && eletronico.AsFloat() == 1 && campoChave) {
            std::string chave = Trim(c.Txt("CHAVE_ACESSO_NFE"));
            if (chave.empty()) {
                MessageDlg("Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de Acesso!", mtWarning,
                           TMsgDlgButtons{mbOK});
                // The editor may be null here; Foca accepts that and the Abort still stops the
                // post.
                Foca(editor, "DBEdit_ChaveAcessoNFe");
                Abort();
            }
            std::int64_t serie = 0;
            // The parsed series is needed below as a number to compare with the key, so a series
            // such as "A" can't be used with an electronic model.
            if (!NumeroInteiro(Trim(c.Txt("SERIE")), serie)) {
                MessageDlg("Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!", mtWarning,
                           TMsgDlgButtons{mbOK});
                Foca(editor, "DBEdit3");
                Abort();
            }
            std::string uf = c.Txt("UF_CLIENTE_FORNECEDOR");
            const std::vector<Variant> est = LinhaCatalogoNota(
                "KODRU_MAT.ESTADO", "SELECT /*PRG #1754*/ codigo_orgao_sefaz FROM kodru_mat.estado\nWHERE UF = :uf ", "uf",
                Variant(uf));
            // A state without a row and a state without an authority code are refused with
            // different messages, because they are mended in different places: the state's record
            // is missing, or its code is.
            if (est.empty())
                Recusa("Estado (" + uf +
                           ") Informado no Cadastro do fornecedor, Não Informado no Cadastro de Estado, Por Favor "
                           "Verifique o Cadastro!",
                       mtWarning);
            double orgao = Numero(est, 0);
            if (orgao == 0)
                Recusa("É Necessário informar o Código do Orgão Sefaz para o Estado " + uf +
                           ", Esse Código deve ser informado no Cadastro de estado!",
                       mtWarning);
            // The result of the parse is not tested: a model that is not made of digits stays 0
            // and is passed on as 0 for the validation to judge.
            std::int64_t modelo = 0;
            NumeroInteiro(Trim(c.Txt("CODIGO_MODELO_DOCUMENTO")), modelo);
            std::string mensagem;
            // The key is compared with the header's own data: state code, counterpart's document,
            // issue date, model, series, number and the company's CNPJ. The outcome comes back in
            // mensagem, where empty means accepted.
            ValidaChaveAcesso(chave, static_cast<int>(orgao), documento, c.F("DATA_EMISSAO")->AsDateTime(), modelo,
                              serie, static_cast<std::int64_t>(c.Num("NOTA_ENTRADA")), cnpjEmpresa, mensagem);
            if (!mensagem.empty()) {
                MessageDlg(mensagem, mtWarning, TMsgDlgButtons{mbOK});
                // An unattended import saves what the document says.
                if (editorVisivel) {
                    Foca(editor, "DBEdit_ChaveAcessoNFe");
                    Abort();
                }
            }
        } else if (!c.Vazio("CHAVE_ACESSO_NFE")) {
            // Reached when the model is not electronic or the key's field is disabled; a key left
            // over from an earlier choice of model is removed so it isn't stored.
            c.Set("CHAVE_ACESSO_NFE", Variant::Null());
        }
    }

    // 11. A complement of itself.
    if (c.Num("NOTA_COMPLEMENTO") == c.Num("NOTA_ENTRADA") && c.Txt("SERIE") == c.Txt("SERIE_COMPLEMENTO"))
        RecusaAdvertencia("O N° da NF(" + c.Txt("NOTA_ENTRADA") + "/" + c.Txt("SERIE") + ")" +
                          " não pode ser igual ao N° da NF Complementar(" + c.Txt("NOTA_COMPLEMENTO") + "/" +
                          c.Txt("SERIE_COMPLEMENTO") + ")");

    // 12. Purchase orders issued after the invoice.
    if (!categoria.empty() && cat(VALIDAR_EMISSAO_ORDEM_COMPRA) == 1) {
        // Strictly later dates count, so an order issued on the invoice's own date passes when
        // both hold the same time. Without linked orders the count is 0 and the step passes.
        auto oc = Abre("SELECT /*PRG #1753*/ COUNT(*) QUANTIDADE FROM kodru_mat.v_ordem_compra_entregue"
                       " WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND DATA_EMISSAO > :DATA_EMISSAO",
                       {{"SEQUENCIAL_NOTA_ENTRADA", Variant(chaveNota)}, {"DATA_EMISSAO", c.Val("DATA_EMISSAO")}});
        if (oc->FieldByName("QUANTIDADE")->AsInteger() > 0)
            Recusa("ATENÇÃO: Há orden(s) de compra(s) com a emissão maior que a emissão da nota !");
    }

    // 13. The origin of a new return entry.
    if (c.Novo() && devolucao) c.Set("ORIGEM", Variant(cat(IMPRIME_NOTA_DEVOLUCAO) == 1 ? "D" : "M"));

    // 14. Physical reception.
    bool pedeRecepcao = !categoria.empty() && cat(SOLICITA_NUMERO_RECEPCAO) == 1;
    if (vFluxoEntrada == "EN" && !categoria.empty() && !devolucao) {
        // The search starts from this invoice's own number, series and supplier. devolucao is 0
        // since returns were excluded by the condition above.
        TRetornoNFOrigem ref;
        ref.codigo_empresa = empresa;
        ref.sequencial_nota_entrada = chaveNota;
        ref.Nota_Entrada = c.Num("NOTA_ENTRADA");
        ref.Serie = c.Txt("SERIE");
        ref.Nota_Complemento = c.Num("NOTA_COMPLEMENTO");
        ref.Serie_Complemento = c.Txt("SERIE_COMPLEMENTO");
        ref.devolucao = 0;
        ref.cod_cli_for = c.Num("CODIGO_FORNECEDOR");
        // The goods of a complement were received under the first invoice, so its reference is
        // swapped for the origin before receptions are counted. Without an origin BuscaNFOrigem
        // gives back the same reference.
        if (cat(NOTA_COMPLEMENTO) == 1) ref = BuscaNFOrigem(ref);
        // A reception is matched by number, series and the supplier's entity. The supplier's code
        // leads to the entity through the subquery, as receptions hold no supplier code here.
        auto r = Abre("SELECT /*PRG #1753*/ COUNT(*) QUANTIDADE FROM kodru_ven.recepcao_produto R"
                      " WHERE R.NUMERO_NOTA_ENTRADA = :NOTA_ENTRADA AND R.SERIE = :SERIE"
                      "   AND R.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM KODRU_MAT.FORNECEDOR F"
                      "                         WHERE F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)",
                      {{"NOTA_ENTRADA", Variant(ref.Nota_Entrada)},
                       {"SERIE", Variant(ref.Serie)},
                       {"CODIGO_FORNECEDOR", Variant(ref.cod_cli_for)}});
        bool existe = r->FieldByName("QUANTIDADE")->AsInteger() > 0;
        if (VarToStr(categoria[ATUALIZA_ESTOQUE_ENTRADA]) == "S") {
            if (existe && pedeRecepcao && c.Vazio("ID_RECEPCAO_PRODUTO"))
                Recusa("Não existe recepção para esta nota. É necessário recepcionar a mercadoria.");
        } else if (existe) {
            // A category that leaves the stock alone must not be used for goods that were
            // physically received, so one matching reception is enough to refuse.
            Recusa("A categoria usada é do tipo \"não atualiza estoque entrada\", porém existe recepção para esta "
                   "nota.\rNão é possível gravar a nota.");
        }
    }
    // This test stands outside the block above, so it also covers returns and the other values of
    // vFluxoEntrada.
    if (pedeRecepcao && c.Vazio("ID_RECEPCAO_PRODUTO"))
        Recusa("A categoria usada esta marcada que Solicita Recepção , porém não existe recepção para esta "
               "nota.\rInforme uma Recepção!");

    // 15. The unified chart of accounts.
    if (Editor && Editor->plano_contas_unificado() == 1) {
        // Called before Q_ContaContabil is looked at, so the account's flags below are read after
        // the editor has done its own check.
        Editor->verifica_conta_contabil();
        auto* conta = editor ? dynamic_cast<TDataSet*>(editor->FindComponent("Q_ContaContabil")) : nullptr;
        if (conta && conta->Active() && !conta->IsEmpty()) {
            auto valor = [&](const char* n) { return conta->FieldByName(n)->IsNull() ? 0.0 : conta->FieldByName(n)->AsFloat(); };
            // The cost object must be active and linked to this very account. A header with no
            // cost object binds Null, matches nothing and is refused as well.
            if (valor("POSSUI_OBJETO_CUSTO") >= 1) {
                auto oc = Abre("SELECT /*PRG #1753*/ COUNT(*) QUANTIDADE FROM KODRU_GER.OBJETO_CUSTO O,"
                               " kodru_fis.conta_contabil_objeto_custo CO"
                               " WHERE O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO AND O.ATIVO = 1"
                               "   AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                               "   AND CO.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL",
                               {{"CODIGO_OBJETO_CUSTO", c.Val("CODIGO_OBJETO_CUSTO")},
                                {"CODIGO_CONTA_CONTABIL", conta->FieldByName("CODIGO_CONTA_CONTABIL")->Value()}});
                if (oc->FieldByName("QUANTIDADE")->AsInteger() == 0)
                    Recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
            }
            // An account without cost centres can't carry a cost object, so the field is cleared.
            // A Null flag reads as 0 and clears it too. This comes after the refusal above, which
            // needs the value.
            if (valor("POSSUI_CENTRO_CUSTO") == 0) c.Set("CODIGO_OBJETO_CUSTO", Variant::Null());
        }
        if (!c.Vazio("CODIGO_EMPENHO")) {
            // The commitment must be active, financial and tied to an account without children,
            // either of this company or of one that has this company as a branch. The bound
            // company serves both places in the text.
            auto em = Abre("SELECT /*PRG #1753*/ COUNT(*) QUANTIDADE FROM KODRU_GER.EMPENHO EM"
                           " WHERE EM.CODIGO_EMPENHO = :CODIGO_EMPENHO AND EM.ATIVO = 1 AND EM.TIPO_EMPENHO_FINANCEIRO = 1"
                           "   AND EXISTS (SELECT 1 FROM KODRU_FIS.CONTA_CONTABIL CC"
                           "                WHERE CC.CONTA = EM.CODIGO_EMPENHO"
                           "                  AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA"
                           "                       OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI"
                           "                                                 WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))"
                           "                  AND KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0)",
                           {{"CODIGO_EMPENHO", c.Val("CODIGO_EMPENHO")}, {"CODIGO_EMPRESA", Variant(empresa)}});
            if (em->FieldByName("QUANTIDADE")->AsInteger() == 0)
                Recusa("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É "
                       "necessário configurá-la no cadastro de Plano de Contas! ");
        }
    }

    // 16. A return complement needs its origin invoice to close.
    if (!categoria.empty() && cat(NOTA_COMPLEMENTO) == 1 && devolucao && c.Fecha()) {
        // Runs when the invoice is being closed, so the complement can be saved open before its
        // origin is entered. More than one match is accepted; a count of 0 is refused.
        auto o = Abre("SELECT /*PRG #1753*/ COUNT(*) QUANTIDADE FROM KODRU_MAT.NOTA_ENTRADA"
                      " WHERE NOTA_ENTRADA = :NOTA_COMPLEMENTO AND SERIE = :SERIE_COMPLEMENTO"
                      "   AND NVL(CODIGO_CLIENTE, CODIGO_FORNECEDOR) = :CODIGO_CLIENTE",
                      {{"NOTA_COMPLEMENTO", c.Val("NOTA_COMPLEMENTO")},
                       {"SERIE_COMPLEMENTO", c.Val("SERIE_COMPLEMENTO")},
                       {"CODIGO_CLIENTE", c.Val("CODIGO_CLIENTE")}});
        if (o->FieldByName("QUANTIDADE")->AsInteger() == 0)
            RecusaAdvertencia("A categoria Informada (" + c.Txt("NOME_CATEGORIA") +
                              ") é do tipo \"Nota de Complemento\" e necessita da NF de Origem. \rA NF informada (" +
                              c.Txt("NOTA_COMPLEMENTO") + "-" + c.Txt("SERIE_COMPLEMENTO") + ") não existe.");
    }

    // 17. An own-issued entry numbered in production: nobody else writes these tables until the
    // save's transaction ends.
    if (utiliza_nfe == 1 && tipo_ambiente == 1 && c.Txt("ORIGEM") == "D" && c.Novo())
        ExecutaBloco("begin\n  lock table /*PRG #1753*/ kodru_mat.nota_saida, kodru_mat.nota_entrada in exclusive mode;\nend;");

    // 18. The invoice's own e-document was cancelled.
    if (Editor && Editor->retornaSituacaoNfe(chaveNota) == "C" && c.Txt("SITUACAO") != "C")
        c.Set("SITUACAO", Variant("C"));

    // 19. The number of an entry document the company issues itself, from the database's own
    // numbering (which holds its lock until the save ends).
    if (c.Novo() && c.Num("IMPRIME_NOTA") == 1) {
        // The return takes precedence over the rural producer: a return by a producer is numbered
        // as "DS", not "NEP". For production entries of origin "D" the tables are already locked
        // by step 17.
        std::string tipo = devolucao ? "DS" : produtorRural == 1 ? "NEP" : "NE";
        // The form's own query is used when it is there; otherwise a local one is made. proprio
        // owns the local query and numero merely points to it, so proprio must stay in scope until
        // the number is read.
        auto* numero = editor ? dynamic_cast<TQuery*>(editor->FindComponent("Q_NumeroNFe")) : nullptr;
        std::unique_ptr<TQuery, TComponentFree> proprio;
        if (!numero) {
            proprio = Consulta(
                "SELECT /*PRG #1753*/ KODRU_MAT.GERAR_NUMERO_NFE(:CODIGO_EMPRESA,:TIPO_NOTA) NUMERO_NOTA FROM DUAL");
            numero = proprio.get();
        }
        // The form's query may still be open from an earlier save; it is closed so that Open asks
        // the database for a new number with the parameters set here.
        numero->Close();
        numero->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresa);
        numero->ParamByName("TIPO_NOTA")->SetAsString(tipo);
        numero->Open();
        // The issued number replaces whatever NOTA_ENTRADA held. Steps before this one, such as
        // the duplicate search, worked with the earlier value.
        c.Set("NOTA_ENTRADA", numero->FieldByName("NUMERO_NOTA")->Value());
        numero->Close();
    }

    // 20. Cattle purchase orders.
    if (!categoria.empty() && cat(EXIGE_ORDEM_COMPRA_ANIMAIS) == 1 && Editor && Editor->valida_ordem_compra_animais()) {
        // The orders are known from the form's dataset alone; a missing form, a closed dataset and
        // an empty one are all taken as no order.
        auto* ordens = editor ? dynamic_cast<TDataSet*>(editor->FindComponent("qryOrdCompAnimais")) : nullptr;
        if (!ordens || !ordens->Active() || ordens->IsEmpty())
            Recusa("A Categoria informada exige que seja informada ao menos uma ordem de compra de animais!!");
    }

    // 21. A negative total.
    if (c.Num("VALOR_TOTAL") < 0)
        Recusa("O valor total não pode ser negativo! Por favor, verifique se já foi informado o valor total dos "
               "Produtos ou dos Serviços ou se o valor do desconto não está deixando o total da nota com valor Negativo!",
               mtWarning);

    // 22. Paraguay: the stamped number.
    if (!Q_ConfigKodru->Active()) Q_ConfigKodru->Open();
    if (Q_ConfigKodru->FieldByName("CODIGO_PAIS_EMPRESA")->AsInteger() == 5860 && !c.Vazio("NUMERO_TIMBRADO")) {
        // The stamp may belong to the supplier directly or to a supplier that shares its entity
        // with the client, which covers a return. Sorted by expiry, the first row is the one that
        // expires earliest.
        auto t = Abre("SELECT /*PRG #1753*/ id_controle_timbrado, numero_timbrado, data_validade"
                      "  FROM kodru_fis.controle_timbrado"
                      " WHERE numero_timbrado = :NUMERO_TIMBRADO"
                      "   AND (codigo_fornecedor = :CODIGO_FORNECEDOR"
                      "        OR codigo_fornecedor IN (SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F,"
                      "                                        KODRU_FIN.CLIENTE C"
                      "                                  WHERE F.ID_ENTIDADE = C.ID_ENTIDADE"
                      "                                    AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE))"
                      " ORDER BY data_validade",
                      {{"NUMERO_TIMBRADO", c.Val("NUMERO_TIMBRADO")},
                       {"CODIGO_FORNECEDOR", c.Val("CODIGO_FORNECEDOR")},
                       {"CODIGO_CLIENTE", c.Val("CODIGO_CLIENTE")}});
        if (t->IsEmpty()) Recusa("Número Timbrado inválido ou não cadastrado! Por favor, verifique!");
        // The id and expiry are copied from the row found, so the header refers to the registered
        // stamp and not just to the typed number.
        c.Set("ID_CONTROLE_TIMBRADO", t->FieldByName("ID_CONTROLE_TIMBRADO")->Value());
        c.Set("DATA_VALIDADE", t->FieldByName("DATA_VALIDADE")->Value());
    }

    // 23. The due date of the expense contract's parcel.
    if (Editor && Editor->contrato_despesa() == 1 && !c.Vazio("ID_CONTRATO")) {
        // A missing due date becomes day 0, which lies before an ordinary entry date and is
        // therefore refused.
        double vencimento = c.F("VENCIMENTO_PARCELA")->IsNull() ? 0 : c.F("VENCIMENTO_PARCELA")->AsDateTime().Value;
        // Whole days are compared, so an entry on the due date itself passes at any hour: 45000.9
        // against 45000.0 is 45000 against 45000.
        if (std::floor(vencimento) < std::floor(c.F("DATA_ENTRADA")->AsDateTime().Value))
            Recusa("Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do "
                   "título do contrato!");
    }

    // 24. The category is active and open to the user.
    // Nothing of this system writes the user's categories (CATEGORIA_ENTRADA_USUARIO).
    const std::vector<Variant> permitida =
        LinhaCatalogoNota("KODRU_MAT.CATEGORIA_NOTA_ENTRADA",
                          std::string("SELECT /*PRG #1753*/ POSSUI_RECEPCAO_FISICA FROM KODRU_MAT.Categoria_Nota_Entrada T"
                                      " WHERE T.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA AND ") +
                              kCategoriaPermitidaUsuario,
                          "CATEGORIA", c.Val("SEQUENCIAL_CATEGORIA_ENTRADA"));
    // Covers a missing category, an inactive one and one not granted to the user. As the refusal
    // does not return, permitida[0] can be read below.
    if (permitida.empty()) Recusa(kRecusaCategoriaUsuario);

    // 25. Reception date and freight places, while the invoice is not closed.
    if (!notaFechada) {
        if (!permitida[0].IsNullOrEmpty() && permitida[0].AsInteger() == 1) {
            // When several receptions match, the one with the lowest id is compared. Without a
            // match the step passes in silence, as step 14 deals with missing receptions.
            auto r = Abre("SELECT /*PRG #1753*/ R.ID_RECEPCAO_PRODUTO, R.DATA_RECEPCAO"
                          "  FROM KODRU_VEN.RECEPCAO_PRODUTO R JOIN KODRU_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE"
                          " WHERE R.NUMERO_NOTA_ENTRADA = :NOTA_ENTRADA AND R.SERIE = :SERIE"
                          "   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND E.CODIGO_ENTIDADE = :CODIGO_FORNECEDOR"
                          "   AND R.TIPO_DOCUMENTO = 'N'"
                          " ORDER BY R.ID_RECEPCAO_PRODUTO",
                          {{"NOTA_ENTRADA", c.Val("NOTA_ENTRADA")},
                           {"SERIE", c.Val("SERIE")},
                           {"CODIGO_EMPRESA", Variant(empresa)},
                           {"CODIGO_FORNECEDOR", c.Val("CODIGO_FORNECEDOR")}});
            if (!r->IsEmpty()) {
                // Both sides are cut to whole days, so a reception at 15:00 equals an entry date
                // without a time.
                double recepcao = std::floor(r->FieldByName("DATA_RECEPCAO")->AsDateTime().Value);
                if (recepcao != std::floor(c.F("DATA_ENTRADA")->AsDateTime().Value)) {
                    std::string id = r->FieldByName("ID_RECEPCAO_PRODUTO")->AsString();
                    std::string data = DateToStr(TDateTime(recepcao));
                    // Tested before the question below, because moving the entry date to the
                    // reception's day would not mend an issue date later than the reception. With
                    // issue on day 45002 and reception on 45000 the post is refused.
                    if (std::floor(c.F("DATA_EMISSAO")->AsDateTime().Value) > recepcao)
                        Recusa("Atenção! Existem problemas com a Data Emissão e Entrada da Nota. A Data Emissão da Nota "
                                   "está maior que a Data da Recepção Física das mercadorias! Recepção Física no. " +
                                   id + " feita na data: " + data + "! Verifique!",
                               mtWarning);
                    if (MessageDlg("Atenção! A Data Entrada da Nota está diferente da Data da Recepção Física das "
                                   "mercadorias! Recepção Física no. " +
                                       id + " feita na data: " + data +
                                       "! Deseja atualizar a Data Entrada da Nota? (S/N)",
                                   mtInformation, TMsgDlgButtons{mbYes, mbNo}) != mrYes)
                        Abort();
                    // The entry date is changed in the row being posted, so it is stored by this
                    // same post without a second one.
                    c.Set("DATA_ENTRADA", Variant(TDateTime(recepcao)));
                }
            }
        }
        // The models are compared as trimmed text. An invoice already stored as closed is left
        // alone; a new one and one not yet closed need both places.
        static const std::set<std::string> modelosFrete = {"57", "63", "67"};
        if (modelosFrete.count(Trim(c.Txt("CODIGO_MODELO_DOCUMENTO"))) && (c.Novo() || c.SituacaoAnterior() != "F")) {
            if (c.Vazio("ORIGEM_FRETE"))
                Recusa("Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo Município Origem. "
                       "Por favor, verifique!");
            if (c.Vazio("DESTINO_FRETE"))
                Recusa("Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo Município "
                       "Destino. Por favor, verifique!");
        }
    }

    // 26. Closing an invoice whose category asks for equipment on the cost lines.
    if (c.Fecha()) {
        // The category is taken from the stored invoice, not from the field being edited. A header
        // that has not been stored yet gives no row, and the two checks below are passed over.
        auto eq = Abre("SELECT /*PRG #1753*/ T.INFORMAR_EQUIPAMENTO_ITEM FROM KODRU_MAT.NOTA_ENTRADA N,"
                       " KODRU_MAT.CATEGORIA_NOTA_ENTRADA T"
                       " WHERE T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA"
                       "   AND N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
                       {{"SEQUENCIAL_NOTA_ENTRADA", Variant(chaveNota)}});
        if (!eq->IsEmpty() && eq->FieldByName("INFORMAR_EQUIPAMENTO_ITEM")->AsInteger() == 1) {
            // Null and 0 both count as no equipment. One such cost line is enough to refuse the
            // closing, while an invoice without cost lines passes.
            auto semBem = Abre("SELECT /*PRG #1753*/ COUNT(*) QUANTIDADE FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"
                               " WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(ID_BEM, 0) = 0",
                               {{"SEQUENCIAL_NOTA_ENTRADA", Variant(chaveNota)}});
            if (semBem->FieldByName("QUANTIDADE")->AsInteger() > 0)
                Recusa("Atenção! Na Distribuição Financeira, o Patrimônio não foi informado!\r\nPor favor, verifique!");
            // Applies to fuel, meaning materials whose group and family are those set in the
            // company's fleet parameters. A company without that row has no fuel lines to check.
            // Both the quantity and the odometer reading must be filled in: 40 litres with a
            // reading of 0 is refused.
            auto frota = Abre(
                "SELECT /*PRG #1753*/ COUNT(*) QUANTIDADE FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O,"
                " KODRU_MAT.MATERIAL M, KODRU_FRO.PARAMETRO_EMPRESA P"
                " WHERE O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"
                "   AND M.CODIGO_MATERIAL = O.CODIGO_MATERIAL"
                "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"
                "   AND M.CODIGO_GRUPO = P.CODIGO_GRUPO_COMBUSTIVEL AND M.CODIGO_FAMILIA = P.CODIGO_FAMILIA_COMBUSTIVEL"
                "   AND (NVL(O.QUANTIDADE_COMBUSTIVEL, 0) = 0 OR NVL(O.KM_ATUAL, 0) = 0)",
                {{"SEQUENCIAL_NOTA_ENTRADA", Variant(chaveNota)}, {"CODIGO_EMPRESA", Variant(empresa)}});
            if (frota->FieldByName("QUANTIDADE")->AsInteger() > 0)
                Recusa("Atenção! Na Distribuição Financeira, Favor informar em Frotas - Quantidade e KM Atual "
                       "!\r\nPor favor, verifique!");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// After a post, before a delete

void TF_Nota_Entrada_Novo::Q_Nota_EntradaAfterPost(TDataSet* DataSet) {
    // Runs once the row is stored, so a failure in the statements below does not take back the
    // post by itself.
    Cabecalho c{DataSet};
    if (TF_DetailGrid2* editor = Editor ? Editor->Form() : nullptr) {
        // Disables an edit and its search button together, since leaving either enabled would
        // still let the value be changed. The colour marks the edit as locked. A control that
        // isn't found is passed over.
        auto desliga = [editor](const char* campo, const char* botao) {
            if (auto* e = dynamic_cast<TWinControl*>(editor->FindComponent(campo))) {
                e->SetEnabled(false);
                e->SetColor(clMenu);
            }
            if (auto* b = dynamic_cast<TControl*>(editor->FindComponent(botao))) b->SetEnabled(false);
        };
        // Once stored with a category or a company, the header keeps them in this form; a field
        // saved empty stays open so it can still be filled in.
        if (!c.Vazio("SEQUENCIAL_CATEGORIA_ENTRADA")) desliga("DBEdit28", "b_categoria");
        if (!c.Vazio("CODIGO_EMPRESA")) desliga("DBEdit5", "b_empresa");
    }
    // All three conditions must hold: the invoice shows as closed, the company did not issue it
    // itself, and it refers to an occurrence record of a return. Each later post of such an
    // invoice sets the same value again, with the same result.
    if (c.Txt("DESCRICAO_SITUACAO") == "FECHADA" && c.Num("IMPRIME_NOTA") == 0 && !c.Vazio("ID_BOLETIM_OCORRENCIA_DEV")) {
        auto q = Consulta("UPDATE /*PRG #1753*/ kodru_ven.boletim_ocorrencia_dev\nSET situacao = 'I'\n"
                          "WHERE id_boletim_ocorrencia_dev = :ID_BOLETIM_OCORRENCIA_DEV");
        q->ParamByName("ID_BOLETIM_OCORRENCIA_DEV")->SetValue(c.Val("ID_BOLETIM_OCORRENCIA_DEV"));
        q->ExecSQL();
    }
    // The last condition is true when at least one of the complement's number and series is blank.
    // Number 120 with series "1" keeps its occurrence; number 120 without a series, or neither,
    // has it unlinked.
    if (Q_NotaEntradaParametro->Active() &&
        Q_NotaEntradaParametro->FieldByName("UTILIZA_CONSOLE_DIVERGENCIA")->AsInteger() == 1 &&
        !(!c.Vazio("NOTA_COMPLEMENTO") && !c.Vazio("SERIE_COMPLEMENTO"))) {
        auto q = Consulta("begin\n  kodru_mat.pkg_nota_entrada.desvincular_ocorrencia(:p_sequencial_nota_entrada);\nend;");
        q->ParamByName("p_sequencial_nota_entrada")->SetAsFloat(c.Num("SEQUENCIAL_NOTA_ENTRADA"));
        q->ExecSQL();
    }
}

void TF_Nota_Entrada_Novo::Q_Nota_EntradaBeforeDelete(TDataSet* DataSet) {
    Cabecalho c{DataSet};
    // Linked purchase orders must be removed first. Raising here, before the delete, leaves the
    // invoice and its orders as they were.
    auto q = Abre("SELECT /*PRG #1753*/ COUNT(*) QUANTIDADE FROM kodru_mat.ordem_compra_entregue"
                  " WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
                  {{"SEQUENCIAL_NOTA_ENTRADA", c.Val("SEQUENCIAL_NOTA_ENTRADA")}});
    if (q->FieldByName("QUANTIDADE")->AsInteger() > 0)
        Recusa("NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A ORDEM DE COMPRA ANTES DE "
               "EXCLUIR A NOTA");
}

// ---------------------------------------------------------------------------------------------
// Origin of a complement

TRetornoNFOrigem TF_Nota_Entrada_Novo::BuscaNFOrigem(TRetornoNFOrigem NF) {
    // A chain that comes back to an invoice already met ends at the last one found before.
    std::set<double> vistas{NF.sequencial_nota_entrada};
    // Follows the chain one invoice per pass: the complement's number and series of NF are looked
    // up as an invoice, and that invoice becomes the new NF. If 300 complements 200 and 200
    // complements 100, the passes find 200, then 100, then nothing, and 100 is returned. An
    // invoice without an origin comes back unchanged.
    for (;;) {
        // The query is shared by the form and still open from the pass before; it is closed so the
        // new parameters take effect on Open.
        Q_BuscaNFOrigem->Close();
        Q_BuscaNFOrigem->ParamByName("CODIGO_EMPRESA")->SetAsFloat(NF.codigo_empresa);
        Q_BuscaNFOrigem->ParamByName("NOTA_COMPLEMENTO")->SetAsFloat(NF.Nota_Complemento);
        Q_BuscaNFOrigem->ParamByName("SERIE_COMPLEMENTO")->SetAsString(NF.Serie_Complemento);
        Q_BuscaNFOrigem->ParamByName("CLI_FOR")->SetAsFloat(NF.cod_cli_for);
        Q_BuscaNFOrigem->ParamByName("DEVOLUCAO")->SetAsInteger(NF.devolucao);
        Q_BuscaNFOrigem->Open();
        if (Q_BuscaNFOrigem->IsEmpty()) break;
        double seq = Q_BuscaNFOrigem->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
        // insert reports false for a key already in the set. With 300 and 200 pointing at each
        // other, the second pass meets 300 again and stops, and NF still holds 200; without this
        // test the loop would not end.
        if (!vistas.insert(seq).second) break;
        auto num = [this](const char* n) {
            TField* f = Q_BuscaNFOrigem->FieldByName(n);
            return f->IsNull() ? 0.0 : f->AsFloat();
        };
        // The whole reference is replaced, company, counterpart and return flag included, because
        // the next pass searches with the values of the invoice just found, not with those of the
        // first one.
        NF.sequencial_nota_entrada = seq;
        NF.codigo_empresa = num("CODIGO_EMPRESA");
        NF.Nota_Entrada = num("NOTA_ENTRADA");
        NF.Serie = Q_BuscaNFOrigem->FieldByName("SERIE")->AsString();
        NF.Nota_Complemento = num("NOTA_COMPLEMENTO");
        NF.Serie_Complemento = Q_BuscaNFOrigem->FieldByName("SERIE_COMPLEMENTO")->AsString();
        NF.cod_cli_for = num("COD_CLI_FOR");
        NF.devolucao = static_cast<int>(num("DEVOLUCAO"));
    }
    // Reached by both exits of the loop, so the shared query is left closed for the next caller.
    // NF is a copy, so the caller's own structure changes just when it assigns the result.
    Q_BuscaNFOrigem->Close();
    return NF;
}
