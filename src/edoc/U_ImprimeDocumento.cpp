#include "src/edoc/U_ImprimeDocumento.h"

#include <algorithm>
#include <memory>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/Office.h"
#include "platform/rtl/DateTime.h"
#include "platform/sql/Sql.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ShellAPI.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"

TF_ImprimeDocumento* F_ImprimeDocumento = nullptr;

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

QueryPtr Consulta(const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "DATA_BASE";
    q->SQL.SetText(sql);
    return q;
}

const char* kTabelasModelo =
    "KODRU.MODELO_DOCUMENTO MODELO, KODRU.GRUPO_DOCUMENTO_PASTA PASTA, KODRU.GRUPO_DOCUMENTO_USUARIO GRUPO";
const char* kCondicaoGrupo =
    "PASTA.ID_GRUPO_DOCUMENTO_PASTA = MODELO.ID_GRUPO_DOCUMENTO_PASTA AND GRUPO.ID_GRUPO_DOCUMENTO = "
    "PASTA.ID_GRUPO_DOCUMENTO AND GRUPO.USUARIO LIKE TRIM(USER)";

const char* kSqlConsultasModelo =
    "SELECT /*PRG #7730*/ Q.ID_MODELO_DOCUMENTO_QUERY, Q.NOME, Q.COMANDO_SQL, Q.ID_QUERY_MASTER, M.NOME NOME_MASTER "
    "FROM KODRU.MODELO_DOCUMENTO_QUERY Q, KODRU.MODELO_DOCUMENTO_QUERY M "
    "WHERE Q.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO AND NVL(Q.PESQUISA, 0) = 0 "
    "AND M.ID_MODELO_DOCUMENTO_QUERY(+) = Q.ID_QUERY_MASTER "
    "ORDER BY NVL(Q.ID_QUERY_MASTER, 0), Q.ID_MODELO_DOCUMENTO_QUERY";


// The screen the dialog grows on (a 768-line display).
constexpr int kAlturaTela = 768;

void Advertencia(const std::string& texto, int icone) { Application->MessageBox(texto, ".:: Advertência ::.", MB_OK | icone); }

}  // namespace

const char* const kMsgSemSoftwareOffice =
    "Não existe nenhum Software necessário para visualizar o documento!\rVerifique a instalação do Microsoft Office "
    "ou OpenOffice";
const char* const kMsgFalhaModeloOffice =
    "Não foi possível acessar o modelo do OpenOffice.\r\nVerifique se existe layout do modelo cadastrado ou se o "
    "mesmo não está sendo visualizado!";

std::unique_ptr<TQuery, TComponentFree> AbreConsultasModelo(double Modelo) {
    QueryPtr q = Consulta(kSqlConsultasModelo);
    q->ParamByName("ID_MODELO_DOCUMENTO")->SetAsFloat(Modelo);
    q->Open();
    return q;
}

std::string SoftwareOffice() { return vs::os::ProgramaOffice().empty() ? "NENHUM" : "OPENOFFICE"; }

void VerificaConsultaModelo(const std::string& Nome, const std::string& SQL) {
    bool select = false;
    try {
        auto t = vs::sql::TranslateOnce(SQL);
        select = t->kind == vs::sql::StatementKind::Select && !t->forUpdate;
    } catch (const std::exception&) {
        select = false;
    }
    if (!select)
        throw EModeloRecusado("A consulta " + Nome +
                              " do modelo não é um único comando SELECT e não será executada. Verifique o cadastro "
                              "de modelos!");
}

std::string NomeArquivoModelo(const std::string& NomeArquivo) {
    std::string n = NomeArquivo;
    std::replace(n.begin(), n.end(), '\\', '/');
    n = n.substr(n.find_last_of('/') == std::string::npos ? 0 : n.find_last_of('/') + 1);
    for (char& c : n) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || u >= 0x80 || c == ' ' || c == '.' || c == '-' || c == '_')) c = '_';
    }
    n = Trim(n);
    while (!n.empty() && n[0] == '.') n.erase(0, 1);
    return n.empty() ? "modelo" : n;
}

TF_ImprimeDocumento::TF_ImprimeDocumento(TComponent* AOwner) : TF_Print_Form5(AOwner) {
    SetName("F_ImprimeDocumento");
    SetCaption("Impressão de Documentos");
    SetHeight(145);
    lblTitDocumento = NovoComponente<TLabel>(this, this, "lblTitDocumento");
    lblTitDocumento->SetCaption("Documento");
    edtDocumento = NovoComponente<TEdit>(this, this, "edtDocumento");
    btnDocumento = NovoComponente<TSpeedButton>(this, this, "btnDocumento");
    lblDocumento = NovoComponente<TLabel>(this, this, "lblDocumento");
    lblDocumento->SetCaption("<Nenhum>");
    lblDocumento->Font()->SetColor(clNavy);
    lblDocumento->Font()->SetStyle(TFontStyles{fsBold});
    gbParametros = NovoComponente<TGroupBox>(this, this, "gbParametros");
    gbParametros->SetCaption("Parâmetros");
    gbParametros->SetAlign(alBottom);
    gbParametros->SetHeight(25);

    Q_Reports = NovoComponente<TQuery>(this, nullptr, "Q_Reports");
    Q_Reports->DatabaseName = "DATA_BASE";
    Q_Reports->SQL.SetText("SELECT * FROM KODRU.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO");
    DS_Reports = NovoComponente<TDataSource>(this, nullptr, "DS_Reports");
    DS_Reports->SetDataSet(Q_Reports);
    qryParametros = NovoComponente<TQuery>(this, nullptr, "qryParametros");
    qryParametros->DatabaseName = "DATA_BASE";
    qryParametros->SQL.SetText(
        "SELECT M.TIPO TIPO_MODELO, P.* FROM KODRU.MODELO_DOCUMENTO M, KODRU.MODELO_DOCUMENTO_PARAMETRO P "
        "WHERE P.ID_MODELO_DOCUMENTO = M.ID_MODELO_DOCUMENTO AND M.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO "
        "AND NVL(P.PARAMETRO_INTERNO, 0) = 0 ORDER BY P.ORDEM");

    DiretorioTemp = IncludeTrailingPathDelimiter(vs::os::TempFolder());
    if (DiretorioTemp.size() > 260 || !DirectoryExists(DiretorioTemp)) DiretorioTemp = "C:\\WINDOWS\\TEMP\\";

    btnDocumento->OnClick = [this](TObject* s) { btnDocumentoClick(s); };
    edtDocumento->OnEnter = [this](TObject* s) { edtDocumentoEnter(s); };
    edtDocumento->OnChange = [this](TObject* s) { edtDocumentoChange(s); };
    edtDocumento->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { edtDocumentoKeyDown(s, k, sh); };
    edtDocumento->OnExit = [this](TObject* s) { edtDocumentoExit(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

// ------------------------------------------------------------------ choosing a model

void TF_ImprimeDocumento::btnDocumentoClick(TObject*) {
    if (Visible() && edtDocumento->CanFocus()) edtDocumento->SetFocus();
    Variant v = F_PesquisaGlobal5->Open(
        std::string("SELECT MODELO.ID_MODELO_DOCUMENTO \"Código\", MODELO.DESCRICAO \"Descrição\" FROM ") +
            kTabelasModelo + " WHERE " + kCondicaoGrupo,
        1, 1, 2, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    edtDocumento->SetText(VarToStr(v));
    edtDocumentoExit(edtDocumento);
}

void TF_ImprimeDocumento::edtDocumentoEnter(TObject*) { NovoDocumento.clear(); }
void TF_ImprimeDocumento::edtDocumentoChange(TObject*) { NovoDocumento = edtDocumento->Text(); }

void TF_ImprimeDocumento::edtDocumentoKeyDown(TObject* s, Word& Key, TShiftState) {
    if (Key == VK_TAB || Key == VK_RETURN) edtDocumentoExit(s);
}

void TF_ImprimeDocumento::edtDocumentoExit(TObject*) {
    std::string codigo = edtDocumento->Text();
    if (codigo == AntigoDocumento) return;
    DestroiFontesDados(StrToFloatDef(AntigoDocumento, 0));
    FechaAplicativos();
    AntigoDocumento = codigo;
    RemoveParametros();
    if (Trim(codigo).empty()) return;
    double id = StrToFloatDef(Trim(codigo), -1);
    Variant descricao = id < 0 ? Variant::Null()
                               : BuscaValor(kTabelasModelo, "MODELO.DESCRICAO", "MODELO.ID_MODELO_DOCUMENTO",
                                            kCondicaoGrupo, Variant(id));
    if (descricao.IsNullOrEmpty()) {
        lblDocumento->SetCaption("<Nenhum>");
        MessageDlg("Atenção! Documento não localizado. Por favor verifique.", mtWarning, {mbOK});
        AntigoDocumento.clear();
        if (Visible() && edtDocumento->CanFocus()) edtDocumento->SetFocus();
        Abort();
    }
    lblDocumento->SetCaption(VarToStr(descricao));
    CriaParametros(id);
}

void TF_ImprimeDocumento::RemoveParametros() {
    for (TControl* c : parametros_) c->Free();
    parametros_.clear();
    gbParametros->SetHeight(25);
    SetHeight(145);
}

void TF_ImprimeDocumento::CriaParametros(double Modelo) {
    qryParametros->Close();
    qryParametros->ParamByName("ID_MODELO_DOCUMENTO")->SetAsFloat(Modelo);
    qryParametros->Open();
    int topo = 18;
    auto cresce = [this](int n) {
        gbParametros->SetHeight(gbParametros->Height() + n);
        if (Height() + n <= kAlturaTela - 70) SetHeight(Height() + n);
    };
    for (qryParametros->First(); !qryParametros->Eof(); qryParametros->Next()) {
        std::string nome = qryParametros->FieldByName("NOME")->AsString();
        std::string tipo = AnsiUpperCase(Trim(qryParametros->FieldByName("TIPO")->AsString()));
        int tamanho = qryParametros->FieldByName("TAMANHO")->AsInteger();
        bool pesquisa = qryParametros->FieldByName("PESQUISA_DESCRICAO")->AsInteger() == 1;
        cresce(25);
        TLabel* l = NovoComponente<TLabel>(this, gbParametros, "lbl" + nome);
        l->SetCaption(qryParametros->FieldByName("LABEL")->AsString());
        l->SetAlignment(taRightJustify);
        l->SetBounds(0, topo + 3, 100, 13);
        parametros_.push_back(l);
        TWinControl* c = nullptr;
        int altura = 21;
        if (tipo == "CARACTER" || tipo == "NUMÉRICO" || tipo == "NUMERICO") {
            TEdit* e = NovoComponente<TEdit>(this, gbParametros, nome);
            e->SetText(qryParametros->FieldByName("VALOR_DEFAULT")->AsString());
            if (pesquisa) e->OnExit = [this](TObject* s) { SaiParametro(s); };
            c = e;
        } else if (tipo == "DATA") {
            TDateTimePicker* d = NovoComponente<TDateTimePicker>(this, gbParametros, nome);
            d->SetKind(dtkDate);
            d->SetDate(Date());
            c = d;
        } else if (tipo == "LISTA DE VALORES") {
            TMemo* m = NovoComponente<TMemo>(this, gbParametros, nome);
            m->SetScrollBars(ssVertical);
            m->SetHint("Pressione Ctrl+ENTER para adicionar itens");
            m->SetShowHint(true);
            altura = 50;
            cresce(28);
            c = m;
        }
        if (c) {
            c->SetBounds(104, topo, tamanho > 0 ? tamanho : 121, altura);
            c->SetTag(qryParametros->FieldByName("ORDEM")->AsInteger());
            parametros_.push_back(c);
            if (pesquisa) {
                TSpeedButton* b = NovoComponente<TSpeedButton>(this, gbParametros, "psq" + nome);
                b->SetFlat(true);
                b->SetBounds(104 + c->Width() + 2, topo, 23, 22);
                b->OnClick = [this](TObject* s) { PesquisaParametro(s); };
                parametros_.push_back(b);
                c->OnKeyDown = [b](TObject*, Word& k, TShiftState) {
                    if (k == VK_F3) b->Click();
                };
                if (tipo != "LISTA DE VALORES") {
                    TLabel* d = NovoComponente<TLabel>(this, gbParametros, "lblPsq" + nome);
                    d->Font()->SetColor(clNavy);
                    d->Font()->SetStyle(TFontStyles{fsBold});
                    d->SetBounds(b->Left() + 25, topo + 3, 200, 13);
                    parametros_.push_back(d);
                }
            }
        }
        topo += altura == 50 ? 53 : 25;
    }
    qryParametros->Close();
}

std::string TF_ImprimeDocumento::TextoPesquisa(const std::string& Parametro) {
    QueryPtr q = Consulta(
        "SELECT Q.NOME, Q.COMANDO_SQL FROM KODRU.MODELO_DOCUMENTO_PARAMETRO P, KODRU.MODELO_DOCUMENTO_QUERY Q "
        "WHERE P.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO AND UPPER(P.NOME) = UPPER(:NOME) "
        "AND Q.ID_MODELO_DOCUMENTO_QUERY = P.ID_MODELO_DOCUMENTO_QUERY");
    q->ParamByName("ID_MODELO_DOCUMENTO")->SetAsFloat(StrToFloatDef(Trim(edtDocumento->Text()), 0));
    q->ParamByName("NOME")->SetAsString(Parametro);
    q->Open();
    if (q->IsEmpty()) return "";
    std::string sql = q->FieldByName("COMANDO_SQL")->AsString();
    VerificaConsultaModelo(q->FieldByName("NOME")->AsString(), sql);
    return sql;
}

void TF_ImprimeDocumento::PesquisaParametro(TObject* Sender) {
    std::string nome = static_cast<TComponent*>(Sender)->Name().substr(3);
    TComponent* c = FindComponent(nome);
    std::string sql = TextoPesquisa(nome);
    if (sql.empty()) return;
    if (auto* m = dynamic_cast<TMemo*>(c)) {
        AtualizaParametros(StrToFloatDef(Trim(edtDocumento->Text()), 0));
        // The values are bound on the search's own query as it opens, never pasted into its text.
        TQuery* q = F_PesquisaGlobal5->Query;
        auto antes = q->BeforeOpen;
        q->BeforeOpen = [this, q](TDataSet*) {
            for (int i = 0; i < q->ParamCount(); ++i) {
                TParam& p = q->Params[i];
                if (SameText(p.Name, edtDocumento->Name())) p.SetAsString(edtDocumento->Text());
                else if (auto* e = dynamic_cast<TEdit*>(FindComponent(p.Name))) p.SetAsString(e->Text());
                else if (auto* mm = dynamic_cast<TMemo*>(FindComponent(p.Name))) p.SetAsString(mm->Text());
                else if (auto* d = dynamic_cast<TDateTimePicker*>(FindComponent(p.Name))) p.SetAsDateTime(d->Date());
            }
        };
        struct Restaura {
            TQuery* q;
            decltype(q->BeforeOpen) antes;
            ~Restaura() { q->BeforeOpen = antes; }
        } restaura{q, antes};
        Variant v = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, "");
        if (!v.IsNullOrEmpty()) m->Lines()->Add(VarToStr(v));
        return;
    }
    auto* e = dynamic_cast<TEdit*>(c);
    if (!e) return;
    Variant v = F_PesquisaGlobal5->Open(sql, 1, 1, 2, pgWordSearch, "");
    if (!v.IsNullOrEmpty()) {
        e->SetText(VarToStr(v));
        SaiParametro(e);
    }
    if (Visible() && e->CanFocus()) e->SetFocus();
}

void TF_ImprimeDocumento::SaiParametro(TObject* Sender) {
    auto* e = static_cast<TEdit*>(Sender);
    auto* rotulo = dynamic_cast<TLabel*>(FindComponent("lblPsq" + e->Name()));
    if (!rotulo) return;
    if (Trim(e->Text()).empty()) {
        rotulo->SetCaption("");
        return;
    }
    std::string sql = TextoPesquisa(e->Name());
    if (sql.empty()) return;
    QueryPtr q = Consulta(sql);
    q->Open();
    std::string primeira = q->Fields[0]->FieldName;
    q->Close();
    QueryPtr d = Consulta("SELECT * FROM (" + sql + ") WHERE TO_CHAR(" + primeira + ") = :VALOR_PESQUISA");
    d->ParamByName("VALOR_PESQUISA")->SetAsString(e->Text());
    d->Open();
    rotulo->SetCaption(!d->IsEmpty() && d->FieldCount() > 1 ? d->Fields[1]->AsString() : "");
}

// ------------------------------------------------------------------ the engine

std::vector<TQuery*> TF_ImprimeDocumento::Consultas(double Modelo) {
    std::vector<TQuery*> r;
    QueryPtr q = AbreConsultasModelo(Modelo);
    for (; !q->Eof(); q->Next())
        if (auto* c = dynamic_cast<TQuery*>(FindComponent("RBqry_" + q->FieldByName("NOME")->AsString()))) r.push_back(c);
    return r;
}

void TF_ImprimeDocumento::CriaFontesDados(const std::string& Tipo, double Modelo) {
    QueryPtr q = AbreConsultasModelo(Modelo);
    // Every query is checked before any is made.
    for (; !q->Eof(); q->Next())
        VerificaConsultaModelo(q->FieldByName("NOME")->AsString(), q->FieldByName("COMANDO_SQL")->AsString());
    QueryPtr p = Consulta(
        "SELECT NOME, TIPO, VALOR_DEFAULT, PARAMETRO_INTERNO FROM KODRU.MODELO_DOCUMENTO_PARAMETRO "
        "WHERE ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO");
    p->ParamByName("ID_MODELO_DOCUMENTO")->SetAsFloat(Modelo);
    p->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        std::string nome = q->FieldByName("NOME")->AsString();
        TQuery* c = NovoComponente<TQuery>(this, nullptr, "RBqry_" + nome);
        c->DatabaseName = "DATA_BASE";
        c->SQL.SetText(q->FieldByName("COMANDO_SQL")->AsString());
        for (int i = 0; i < c->ParamCount(); ++i) {
            TParam& par = c->Params[i];
            for (p->First(); !p->Eof(); p->Next()) {
                if (!SameText(p->FieldByName("NOME")->AsString(), par.Name)) continue;
                std::string tipo = p->FieldByName("TIPO")->AsString();
                if (tipo == "Caracter") par.DataType = ftString;
                else if (tipo == "Numérico") par.DataType = ftFloat;
                else if (tipo == "Data") par.DataType = ftDateTime;
                if (p->FieldByName("PARAMETRO_INTERNO")->AsInteger() != 1) {
                    std::string v = p->FieldByName("VALOR_DEFAULT")->AsString();
                    if (par.DataType == ftFloat) par.SetAsFloat(StrToFloatDef(v, 0));
                    else par.SetAsString(v);
                }
                break;
            }
        }
        TDataSource* ds = NovoComponente<TDataSource>(this, nullptr, "RBds_" + nome);
        ds->SetDataSet(c);
    }
    (void)Tipo;  // report pipelines need the report engine's templates, which this version has not
}

void TF_ImprimeDocumento::AtualizaParametros(double Modelo) {
    std::vector<TQuery*> consultas = Consultas(Modelo);
    for (TQuery* c : consultas) {
        c->Close();
        for (int i = 0; i < c->ParamCount(); ++i) {
            TParam& p = c->Params[i];
            TComponent* controle = nullptr;
            for (TControl* pc : parametros_)
                if (SameText(pc->Name(), p.Name)) controle = pc;
            if (auto* d = dynamic_cast<TDateTimePicker*>(controle)) p.SetAsDateTime(d->Date());
            else if (auto* m = dynamic_cast<TMemo*>(controle)) p.SetAsString(m->Text());
            else if (auto* e = dynamic_cast<TEdit*>(controle)) {
                if (p.DataType == ftFloat) p.SetAsFloat(StrToFloatDef(e->Text(), 0));
                else p.SetAsString(e->Text());
            }
        }
    }
    for (TControl* pc : parametros_)
        if (auto* m = dynamic_cast<TMemo*>(pc)) {
            LimpaClausulaIn(m->Tag());
            for (int i = 0; i < m->Lines()->Count(); ++i) InsereClausulaIn(m->Tag(), Variant(m->Lines()->Strings(i)));
        }
}

void TF_ImprimeDocumento::DestroiFontesDados(double Modelo) {
    QueryPtr q = AbreConsultasModelo(Modelo);
    for (; !q->Eof(); q->Next())
        for (const char* prefixo : {"RBpp_", "RBds_", "RBqry_"})
            if (TComponent* c = FindComponent(prefixo + q->FieldByName("NOME")->AsString())) c->Free();
}

std::string TF_ImprimeDocumento::VerificaSoftware() {
    return SoftwareOffice();
}

void TF_ImprimeDocumento::FechaAplicativos() { DocOpenOffice.clear(); }

void TF_ImprimeDocumento::PreencheDocumentos(const std::string& ArquivoModelo, const std::string&, TObject*,
                                             double Modelo) {
    QueryPtr q = AbreConsultasModelo(Modelo);
    std::string ext = ExtractFileExt(ArquivoModelo);
    int n = 0;
    bool mestre = false;
    for (; !q->Eof(); q->Next()) {
        if (q->FieldByName("ID_QUERY_MASTER")->AsFloat() > 0) continue;
        auto* c = dynamic_cast<TQuery*>(FindComponent("RBqry_" + q->FieldByName("NOME")->AsString()));
        if (!c) continue;
        mestre = true;
        if (!c->Active()) c->Open();
        for (c->First(); !c->Eof(); c->Next(), ++n) {
            vs::os::ValoresModelo valores;
            for (int i = 0; i < c->FieldCount(); ++i)
                valores.emplace_back(c->Fields[i]->FieldName, c->Fields[i]->IsNull() ? "" : c->Fields[i]->AsString());
            std::string doc = ArquivoModelo + std::to_string(n) + ext;
            vs::os::PreencheModeloOffice(ArquivoModelo, doc, valores);
            DocOpenOffice.push_back(doc);
        }
    }
    if (!mestre) DocOpenOffice.push_back(ArquivoModelo);
}

void TF_ImprimeDocumento::ExecutaOffice(TObject* Sender, bool Imprime) {
    if (VerificaSoftware() == "NENHUM") {
        Application->MessageBox(kMsgSemSoftwareOffice, ".:: Advertência ::.", MB_OK | MB_ICONERROR);
        return;
    }
    double modelo = Q_Reports->FieldByName("ID_MODELO_DOCUMENTO")->AsFloat();
    FechaAplicativos();
    try {
        DestroiFontesDados(modelo);
        CriaFontesDados("D", modelo);
        AtualizaParametros(modelo);
        std::string arquivo = DiretorioTemp + NomeArquivoModelo(Q_Reports->FieldByName("NOME_ARQUIVO")->AsString());
        TBytes bytes = Q_Reports->FieldByName("MODELO")->Value().AsBytes();
        vs::os::WriteAllBytes(arquivo, bytes);
        PreencheDocumentos(arquivo, "OPENOFFICE", Sender, modelo);
        if (!Imprime) {
            for (const std::string& pdf : vs::os::ConverteOfficePdf(DocOpenOffice, ExtractFileDir(arquivo)))
                ShellExecute(nullptr, "open", pdf, "", "", SW_SHOWNORMAL);
        }
    } catch (const EModeloRecusado& e) {
        MessageDlg(e.Message, mtError, {mbOK});
        return;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        Advertencia(kMsgFalhaModeloOffice, MB_ICONWARNING);
        return;
    }
    if (!Imprime) {
        Application->MessageBox("Processo Concluído!", ".:: Aviso ::.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!DocOpenOffice.empty() && PrintDialog1->Execute()) {
        int copias = PrintDialog1->Copies() > 0 ? PrintDialog1->Copies() : 1;
        // The office program hands each document to the spooler and ends: its end is the wait.
        for (const std::string& d : DocOpenOffice) {
            try {
                vs::os::ImprimeOffice(d, PrintDialog1->Printer(), copias);
            } catch (const std::exception&) {
            }
        }
        Application->MessageBox("Processo Concluído!", ".:: Aviso ::.", MB_OK | MB_ICONINFORMATION);
    }
    FechaAplicativos();
}

void TF_ImprimeDocumento::Executa(TObject* Sender, bool Imprime) {
    if (Trim(edtDocumento->Text()).empty()) {
        Application->MessageBox("Informe um modelo antes !!!", ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
        return;
    }
    double modelo = StrToFloatDef(Trim(edtDocumento->Text()), 0);
    bool lido = false;
    try {
        Q_Reports->Close();
        Q_Reports->ParamByName("ID_MODELO_DOCUMENTO")->SetAsFloat(modelo);
        Q_Reports->Open();
        lido = !Q_Reports->IsEmpty();
    } catch (const std::exception&) {
        lido = false;
    }
    if (!lido) {
        // Nothing can be filled without the model; the run ends here.
        Application->MessageBox("Problemas ao buscar o modelo. Verifique o cadastro de modelos!", ".:: Advertência ::.",
                                MB_OK | MB_ICONERROR);
        return;
    }
    if (Q_Reports->FieldByName("TIPO")->AsString() == "R")
        MessageDlg("Modelos do gerador de relatórios não podem ser impressos nesta versão.", mtError, {mbOK});
    else ExecutaOffice(Sender, Imprime);
    DestroiFontesDados(modelo);
}

void TF_ImprimeDocumento::B_VisualizaClick(TObject* Sender) { Executa(Sender, Sender != B_Visualiza); }

void TF_ImprimeDocumento::SemTela(double ID, const TParametros& Params, TObject* Sender, bool Imprime) {
    edtDocumento->SetText(FormatFloat("0", ID));
    edtDocumentoExit(edtDocumento);
    for (const auto& [nome, valor] : Params) {
        TComponent* c = nullptr;
        for (TControl* pc : parametros_)
            if (SameText(pc->Name(), nome) && !dynamic_cast<TLabel*>(pc) && !dynamic_cast<TSpeedButton*>(pc)) c = pc;
        if (auto* d = dynamic_cast<TDateTimePicker*>(c)) d->SetDate(valor.AsDateTime());
        else if (auto* m = dynamic_cast<TMemo*>(c)) m->SetText(VarToStr(valor));
        else if (auto* e = dynamic_cast<TEdit*>(c)) e->SetText(VarToStr(valor));
    }
    Executa(Sender, Imprime);
}

void TF_ImprimeDocumento::ImprimeDocumentoSemTela(double ID, const TParametros& Params, TObject* Sender) {
    SemTela(ID, Params, Sender, true);
}

void TF_ImprimeDocumento::VisualizaDocumentoSemTela(double ID, const TParametros& Params, TObject* Sender) {
    SemTela(ID, Params, Sender, false);
}

void TF_ImprimeDocumento::FormClose(TObject*, TCloseAction&) {
    DestroiFontesDados(StrToFloatDef(Trim(edtDocumento->Text()), 0));
    FechaAplicativos();
}

void ImprimeTermoCompromisso(TQuery& ParametrosVendas, int EmpresaAtual, const std::function<void()>& PreencheSelecao) {
    if (!ParametrosVendas.Active()) {
        ParametrosVendas.ParamByName("CODIGO_EMPRESA")->SetAsInteger(EmpresaAtual);
        ParametrosVendas.Open();
    }
    ImprimeTermoCompromisso(static_cast<int>(ParametrosVendas.ParamByName("CODIGO_EMPRESA")->AsFloat()),
                            PreencheSelecao);
}

void ImprimeTermoCompromisso(int CodigoEmpresa, const std::function<void()>& PreencheSelecao) {
    std::unique_ptr<TQuery, TComponentFree> par(new TQuery(nullptr));
    par->DatabaseName = "Data_Base";
    par->SQL.SetText(
        "SELECT ID_DOCUMENTO_TERMO_COMPROMISSO FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    par->ParamByName("CODIGO_EMPRESA")->SetAsInteger(CodigoEmpresa);
    par->Open();
    if (par->IsEmpty() || par->FieldByName("ID_DOCUMENTO_TERMO_COMPROMISSO")->IsNull()) {
        MessageDlg("É necessário parametrizar o documento referente ao Termo de Compromisso nos Parâmetros Comerciais "
                   "aba Faturamento. Verifique!",
                   mtWarning, {mbOK});
        Abort();
    }
    const double modelo = par->FieldByName("ID_DOCUMENTO_TERMO_COMPROMISSO")->AsFloat();
    if (PreencheSelecao) PreencheSelecao();
    std::unique_ptr<TQuery, TComponentFree> cargas(new TQuery(nullptr));
    cargas->DatabaseName = "Data_Base";
    cargas->SQL.SetText(
        " SELECT DISTINCT NS.SEQUENCIAL_ROMANEIO SEQUENCIAL_ROMANEIO FROM KODRU_MAT.NOTA_SAIDA NS "
        " WHERE NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 1) ");
    cargas->Open();
    std::string texto;
    for (; !cargas->Eof(); cargas->Next()) {
        TField* f = cargas->FieldByName("SEQUENCIAL_ROMANEIO");
        if (f->IsNull()) continue;
        texto += (texto.empty() ? "" : "\r\n") + f->AsString();
    }
    if (texto.empty()) return;
    std::unique_ptr<TF_ImprimeDocumento, TComponentFree> f(new TF_ImprimeDocumento(Application));
    F_ImprimeDocumento = f.get();
    struct Solta {
        ~Solta() { F_ImprimeDocumento = nullptr; }
    } solta;
    f->ImprimeDocumentoSemTela(modelo, {{"SEQUENCIAL_ROMANEIO", Variant(texto)}}, f->B_Visualiza);
}
