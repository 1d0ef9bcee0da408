// Second connections of the integrations: login source and connection set-up.

#include "src/integrations/ConexaoIntegracao.h"

#include "platform/data/DBTables.h"
#include "platform/data/ServerSession.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_DataModule_Library.h"

namespace vs::integrations {

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

void Executa(const std::string& alias, const std::string& sql, bool params = true) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = alias;
    // Set before the SQL text, because assigning the text is what parses it for parameters; with
    // false, a colon in the statement stays literal.
    q->ParamCheck = params;
    q->SQL.SetText(sql);
    q->ExecSQL();
}

}  // namespace

void PreparaConexaoIntegracao(TDatabase& conexao, const std::string& alias, TOrigemLogin origem) {
    conexao.SetDatabaseName(alias);
    conexao.LoginPrompt = false;
    // Only SessaoServidor looks for a server session; when there is none, or the origin is
    // Database1, the login comes from the main connection below.
    const vs::data::TServerSession* sessao =
        origem == TOrigemLogin::SessaoServidor ? vs::data::CurrentServerSession() : nullptr;
    if (sessao) {
        conexao.Params.SetValues("SERVER NAME", sessao->database);
        conexao.Params.SetValues("USER NAME", sessao->username);
        conexao.Params.SetValues("PASSWORD", sessao->password);
    } else {
        if (!DataModule_Library || !DataModule_Library->Database1)
            throw EDatabaseError("Não foi possível conectar ao banco de dados.");
        TDatabase* principal = DataModule_Library->Database1;
        // Must come before the individual values, because Assign replaces the whole list. It also
        // brings the DEFAULT COMPANY that the handler below reads.
        if (origem == TOrigemLogin::Database1) conexao.Params.Assign(principal->Params);
        std::string servidor = principal->Params.Values("SERVER NAME");
        // An empty SERVER NAME parameter is filled from the handle, which is there only while the
        // main connection is open.
        if (servidor.empty() && principal->Handle()) servidor = principal->Handle()->ServerName();
        conexao.Params.SetValues("SERVER NAME", servidor);
        conexao.Params.SetValues("USER NAME", principal->Params.Values("USER NAME"));
        conexao.Params.SetValues("PASSWORD", principal->Params.Values("PASSWORD"));
    }
    const bool empresa = origem == TOrigemLogin::Database1;
    // Runs after connecting, when this function has already returned, so alias and empresa are
    // captured by value; conexao is held by reference and its parameters are read at that moment.
    conexao.AfterConnect = [alias, empresa, &conexao](TObject*) {
        HabilitaPapelAplicacao(alias);
        Executa(alias, " BEGIN KODRU.SET_NLS_PARAMETERS; END;");
        if (!empresa) return;
        QueryPtr q(new TQuery(nullptr));
        q->DatabaseName = alias;
        q->SQL.SetText("BEGIN KODRU.PKG_KODRU.SET_EMPRESA(:empresa); END;");
        // A missing or non-numeric company becomes 1.
        q->ParamByName("empresa")->SetAsFloat(StrToFloatDef(conexao.Params.Values("DEFAULT COMPANY"), 1));
        q->ExecSQL();
    };
}

}  // namespace vs::integrations
