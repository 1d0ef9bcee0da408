// The screen-free rules of payable titles, each as a table of cases.

#include "src/payables/TituloPagarRegras.h"

#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"

using namespace vs::payables;

namespace {

TDateTime D(int d, int m, int a = 2024) { return EncodeDate(a, m, d); }

// The weekend rule is all or nothing. A title of 100 due on Saturday 16/03 still costs 100 on
// Monday, but on Tuesday interest counts from the Saturday again: 100 + 10 fine + 3 days at 1 =
// 113, not 111.
TEST(ValorLiquidoTitulo, WeekendShiftDiscountsAbatementAndFee) {
    // 18/03/2024 is a Monday; 16/03 the Saturday before, 17/03 the Sunday.
    auto titulo = [](auto ajusta) {
        TDadosLiquido t;
        t.Valor = 100;
        t.TipoDesconto = "%";
        ajusta(t);
        return t;
    };
    struct Caso {
        const char* nome;
        TDadosLiquido t;
        // Passed in instead of read from the clock, so weekdays and limits stay fixed. The
        // discount date itself still counts: a limit of 18/03 gives 90 on that day, a limit of
        // 17/03 the full 100.
        TDateTime hoje;
        // Beside a fixed discount the daily one is dropped: 100 - 5 - 10 = 85, though ten days at
        // 1 lie ahead. Without the fixed one those ten days count, 100 - 5 - 10 * 1, which is 85
        // again. A paid title comes to 0 whatever its fine.
        double liquido;
    } casos[] = {
        {"monday after a saturday due date: neither fine nor interest",
         titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(16, 3); t.Multa = 10; t.MoraDiaria = 1; }), D(18, 3), 100},
        {"monday after a sunday due date", titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(17, 3); t.Multa = 10; t.MoraDiaria = 1; }),
         D(18, 3), 100},
        {"tuesday: the fine and three days of interest",
         titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(16, 3); t.Multa = 10; t.MoraDiaria = 1; }), D(19, 3), 113},
        {"10 % until tomorrow", titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(30, 3); t.Desconto = 10; t.DataDesconto = D(19, 3); }),
         D(18, 3), 90},
        {"10 $ until today", titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(30, 3); t.Desconto = 10; t.TipoDesconto = "$"; t.DataDesconto = D(18, 3); }),
         D(18, 3), 90},
        {"discount date passed", titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(30, 3); t.Desconto = 10; t.DataDesconto = D(17, 3); }),
         D(18, 3), 100},
        {"abatement with a fixed and a daily discount: only the fixed one",
         titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(28, 3); t.Abatimento = 5; t.Desconto = 10; t.DataDesconto = D(19, 3); t.DescontoDiario = 1; }),
         D(18, 3), 85},
        {"abatement with a daily discount only",
         titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(28, 3); t.Abatimento = 5; t.DescontoDiario = 1; }), D(18, 3), 85},
        {"daily discount for ten days ahead", titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(28, 3); t.DescontoDiario = 0.5; }),
         D(18, 3), 95},
        {"boleto fee on top", titulo([](TDadosLiquido& t) { t.VencimentoOriginal = D(28, 3); t.TaxaBoleto = 2.5; t.ValorJuros = 1; }),
         D(18, 3), 103.5},
        {"paid title", titulo([](TDadosLiquido& t) { t.Liquidado = true; t.VencimentoOriginal = D(1, 3); t.Multa = 10; }), D(18, 3), 0},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(ValorLiquidoTitulo(c.t, c.hoje), c.liquido) << c.nome;
}

// Operator names must mean the same to AplicaOperadorCriterio and ValorCriterio: "Contendo" puts
// LIKE into the SQL in one and percent signs round the value in the other.
TEST(CriteriosLista, StatusFragmentsAndTheOperatorOfOneFragmentOnly) {
    using V = std::vector<std::string>;
    // The list for two flags is not the two single lists joined: the first flag alone gives A and
    // B, the third alone A and C, both together only A. Some combinations give no fragment at all.
    EXPECT_EQ(FragmentosStatus(true, false, false, false), (V{"CRITERIO-A", "CRITERIO-B"}));
    EXPECT_EQ(FragmentosStatus(true, true, false, false), (V{"CRITERIO-F"}));
    EXPECT_EQ(FragmentosStatus(true, false, true, false), (V{"CRITERIO-A"}));
    EXPECT_EQ(FragmentosStatus(false, true, false, false), (V{"CRITERIO-D"}));
    EXPECT_EQ(FragmentosStatus(false, true, true, false), (V{"CRITERIO-C"}));
    EXPECT_EQ(FragmentosStatus(false, false, true, false), (V{"CRITERIO-A", "CRITERIO-C"}));
    EXPECT_EQ(FragmentosStatus(true, true, true, false), V{});
    EXPECT_EQ(FragmentosStatus(false, false, false, false), V{});
    EXPECT_EQ(FragmentosStatus(true, false, false, true), V{});

    // Every other "=" of the line, the sub-select's too, stays as written.
    const std::string sql =
        "WHERE T.A = 1 /*CRITERIO-00(I)*/ AND T.NUMERO_TITULO = :NUMERO_TITULO /*CRITERIO-00(F)*/ AND T.B = T.C\n"
        "AND X.Y IN (SELECT Z FROM W WHERE W.K = T.K /*CRITERIO-00(I)*/ AND W.N = :NUMERO_TITULO /*CRITERIO-00(F)*/)";
    // A fragment runs from its (I) mark to its (F) mark and may occur more than once: the outer
    // one and the one in the sub-select are both changed. T.A = 1, T.B = T.C and W.K = T.K lie
    // outside the marks and keep their equals sign. The marks themselves stay in the text.
    EXPECT_EQ(AplicaOperadorCriterio(sql, "CRITERIO-00", "Contendo"),
              "WHERE T.A = 1 /*CRITERIO-00(I)*/ AND T.NUMERO_TITULO LIKE :NUMERO_TITULO /*CRITERIO-00(F)*/ AND T.B = T.C\n"
              "AND X.Y IN (SELECT Z FROM W WHERE W.K = T.K /*CRITERIO-00(I)*/ AND W.N LIKE :NUMERO_TITULO /*CRITERIO-00(F)*/)");
    EXPECT_EQ(AplicaOperadorCriterio(sql, "CRITERIO-00", ">="),
              "WHERE T.A = 1 /*CRITERIO-00(I)*/ AND T.NUMERO_TITULO >= :NUMERO_TITULO /*CRITERIO-00(F)*/ AND T.B = T.C\n"
              "AND X.Y IN (SELECT Z FROM W WHERE W.K = T.K /*CRITERIO-00(I)*/ AND W.N >= :NUMERO_TITULO /*CRITERIO-00(F)*/)");
    // The text holds no fragment of this number, so it comes back unchanged instead of failing.
    EXPECT_EQ(AplicaOperadorCriterio(sql, "CRITERIO-09", "<"), sql);

    // The number picks the letter case: 0 upper, 1 lower, 2 as typed. Outer blanks are trimmed
    // before the percent signs go on, or they would become part of the searched text. The operator
    // decides the side of the percent sign, and "=" adds none.
    EXPECT_EQ(ValorCriterio("  nf-12 ", 0, "Contendo"), "%NF-12%");
    EXPECT_EQ(ValorCriterio("Ação", 1, "Iniciado"), "ação%");
    EXPECT_EQ(ValorCriterio("Ação", 2, "Finalizado"), "%Ação");
    EXPECT_EQ(ValorCriterio("15", 0, "="), "15");
}

// EstadoControles turns one record of facts about title and user into a record of flags, with no
// form involved. The rows read best in pairs that differ by a single fact.
TEST(EstadoControles, RulesByModeApprovalOriginAndCaller) {
    // Origin "D" and approval state "N" are the common ground. Whatever a row leaves alone keeps
    // the defaults of TEntradaControles, so changing a default there changes what these rows test.
    auto base = [](auto ajusta) {
        TEntradaControles e;
        e.Origem = "D";
        e.SituacaoAprovacao = "N";
        ajusta(e);
        return e;
    };
    struct Caso {
        const char* nome;
        TEntradaControles e;
        // The flags of interest differ from row to row, so each brings its own checks. A flag that
        // a row does not name is not tested by it.
        std::function<void(const TEstadoControles&)> confere;
    } casos[] = {
        {"approved loose title: value and due dates locked, number free",
         base([](TEntradaControles& e) { e.AprovacaoPagamento = true; e.SituacaoAprovacao = "A"; }),
         [](const TEstadoControles& c) {
             // This row and the next differ in the origin alone: "D" loses value and due dates but
             // keeps the invoice tab, "P" is the reverse.
             EXPECT_FALSE(c.Valor);
             EXPECT_FALSE(c.Vencimento);
             EXPECT_FALSE(c.VencimentoOriginal);
             EXPECT_TRUE(c.Numero);
             EXPECT_TRUE(c.AbaNotaEntrada);
         }},
        {"approved forecast keeps value and due dates",
         base([](TEntradaControles& e) { e.AprovacaoPagamento = true; e.SituacaoAprovacao = "A"; e.Origem = "P"; }),
         [](const TEstadoControles& c) {
             EXPECT_TRUE(c.Valor);
             EXPECT_TRUE(c.Vencimento);
             EXPECT_FALSE(c.AbaNotaEntrada);
         }},
        {"replication: the company of an edited title is locked",
         base([](TEntradaControles& e) { e.ReplicacaoDados = true; }),
         [](const TEstadoControles& c) {
             // Two flags express the same lock, disabled and read-only, and must agree. Only the
             // mode separates this row from the next, where an inserted title keeps its company
             // open.
             EXPECT_FALSE(c.Empresa);
             EXPECT_TRUE(c.EmpresaSomenteLeitura);
         }},
        {"replication: a new title's company is free",
         base([](TEntradaControles& e) { e.ReplicacaoDados = true; e.Modo = TModoTitulo::Insercao; }),
         [](const TEstadoControles& c) { EXPECT_TRUE(c.Empresa); }},
        {"a paid title has its currency locked", base([](TEntradaControles& e) { e.TemPagamentos = true; }),
         [](const TEstadoControles& c) { EXPECT_FALSE(c.Moeda); }},
        {"closed invoice: only distribution and modality lines may be modified",
         base([](TEntradaControles& e) { e.NotaEntradaFechada = true; e.Origem = "M"; }),
         [](const TEstadoControles& c) {
             EXPECT_TRUE(c.DistribuicaoModifica);
             EXPECT_TRUE(c.ModalidadeModifica);
             EXPECT_FALSE(c.DistribuicaoAdiciona);
             EXPECT_FALSE(c.DistribuicaoExclui);
             EXPECT_FALSE(c.ModalidadeExclui);
             EXPECT_FALSE(c.Parcela);
             EXPECT_FALSE(c.Valor);
             EXPECT_FALSE(c.Desconto);
             EXPECT_FALSE(c.OcorrenciaAdiciona);
         }},
        {"tax title of an open invoice: memos, occurrences and modality delete stay",
         base([](TEntradaControles& e) { e.TemTributacaoEntrada = true; }),
         [](const TEstadoControles& c) {
             // Unlike under the closed invoice above, occurrences can be added and modality lines
             // deleted here; the value is locked in both.
             EXPECT_TRUE(c.ObservacaoEditavel);
             EXPECT_TRUE(c.OcorrenciaAdiciona);
             EXPECT_TRUE(c.ModalidadeExclui);
             EXPECT_FALSE(c.Valor);
         }},
        {"view without ALTERA_TITULO_PAGAR: everything read-only, installments still offered",
         base([](TEntradaControles& e) { e.Modo = TModoTitulo::Consulta; e.AtivaOuDesativa = false; e.AlteraTituloPagar = false; }),
         [](const TEstadoControles& c) {
             EXPECT_FALSE(c.Valor);
             EXPECT_FALSE(c.Numero);
             EXPECT_FALSE(c.ObservacaoEditavel);
             EXPECT_FALSE(c.DistribuicaoAdiciona);
             EXPECT_FALSE(c.NovoTitulo);
             EXPECT_TRUE(c.Parcela);
         }},
        {"view of an approved title by a user who may change distributions",
         base([](TEntradaControles& e) {
             e.AtivaOuDesativa = false; e.AprovacaoPagamento = true; e.SituacaoAprovacao = "V"; e.AlterarDistribuicaoUsuario = 1;
         }),
         [](const TEstadoControles& c) {
             // AtivaOuDesativa is off as in the row before, yet the distribution opens because
             // AlterarDistribuicaoUsuario is 1. State "V" also leaves the value open where "A"
             // locked it for the same origin.
             EXPECT_TRUE(c.AlteraDistribuicao);
             EXPECT_TRUE(c.DistribuicaoAdiciona);
             EXPECT_TRUE(c.Valor);  // ALTERA_TITULO_PAGAR allows it
         }},
        {"payroll title: only the electronic-payment observation", base([](TEntradaControles& e) { e.Origem = "L"; }),
         [](const TEstadoControles& c) {
             EXPECT_FALSE(c.Numero);
             EXPECT_FALSE(c.Valor);
             EXPECT_FALSE(c.Origem);
             EXPECT_FALSE(c.ObservacaoEditavel);
             EXPECT_TRUE(c.ObservacaoPagForEditavel);
         }},
        {"advance: origin, supplier and installments locked", base([](TEntradaControles& e) { e.Origem = "A"; }),
         [](const TEstadoControles& c) {
             EXPECT_FALSE(c.Origem);
             EXPECT_FALSE(c.Fornecedor);
             EXPECT_FALSE(c.Parcela);
             EXPECT_TRUE(c.AbaNotaEntrada);
         }},
        {"invoice title: company and supplier locked; conversion title: origin locked",
         base([](TEntradaControles& e) { e.Origem = "M"; }),
         [](const TEstadoControles& c) {
             EXPECT_FALSE(c.Empresa);
             EXPECT_FALSE(c.Fornecedor);
             EXPECT_TRUE(c.Origem);
             // A row holds one record, so the second origin is built and judged in place by a
             // lambda called at once. "M" locks company and supplier but not the origin; "O" locks
             // the origin.
             EXPECT_FALSE(EstadoControles([] { TEntradaControles e; e.Origem = "O"; return e; }()).Origem);
         }},
        {"contract titles start no new title", base([](TEntradaControles& e) { e.Origem = "T"; }),
         [](const TEstadoControles& c) { EXPECT_FALSE(c.NovoTitulo); }},
        {"emission date only inside the loose-title window",
         base([](TEntradaControles& e) { e.Modo = TModoTitulo::Insercao; e.HabilitarDataEmissao = true; }),
         [](const TEstadoControles& c) {
             EXPECT_TRUE(c.DataEmissao);
             EXPECT_FALSE(EstadoControles(TEntradaControles{}).DataEmissao);
         }},
    };
    for (const auto& c : casos) {
        // The expectations sit in lambdas away from this loop and would not say which row was
        // running; the trace adds its name to their failure messages.
        SCOPED_TRACE(c.nome);
        c.confere(EstadoControles(c.e));
    }
}

// A number passes through three calls: DivideNumeroTitulo splits it, ContadorInicialParcela finds
// where counting goes on, and NumeroParcela writes the number for a given count.
TEST(Parcelas, NumberSplittingAndDueDateSeries) {
    struct Caso {
        // This is the first installment's number. "123-1/3" counts the part before the slash and
        // keeps the total; "4512" counts as a whole and is written behind a dash, "-4513"; "NF45"
        // has no countable ending and starts at "-1"; "A-B" keeps the "A" and replaces its ending
        // by 1.
        const char* numero;
        const char* segunda;
        const char* terceira;
    } casos[] = {
        {"123-1", "123-2", "123-3"}, {"123-1/3", "123-2/3", "123-3/3"}, {"4512", "-4513", "-4514"},
        {"NF45", "-1", "-2"},        {"A-B", "A-1", "A-2"},
    };
    for (const auto& c : casos) {
        TNumeroDividido n = DivideNumeroTitulo(c.numero);
        // The counter is already the second installment's. NumeroParcela does not advance it, so
        // the caller adds one for each further number.
        int contador = ContadorInicialParcela(n);
        EXPECT_EQ(NumeroParcela(n, contador), c.segunda) << c.numero;
        EXPECT_EQ(NumeroParcela(n, contador + 1), c.terceira) << c.numero;
    }
    // Written as text, a failure shows days instead of raw date numbers. A blank follows each
    // date, the last one too, hence the blank at the end of the expected strings.
    auto datas = [](const std::vector<TDateTime>& v) {
        std::string s;
        for (TDateTime d : v) s += FormatDateTime("dd/mm/yyyy", d) + " ";
        return s;
    };
    // The start date is not part of the series: 10/01 plus 30, 60 and 90 days, across a February
    // of 29 days.
    EXPECT_EQ(datas(VencimentosParcelas(TModoVencimento::ProjecaoDias, D(10, 1), 3, 30)), "09/02/2024 10/03/2024 09/04/2024 ");
    // Goes month by month and cuts day 31 to the month's last day. The day comes from the start
    // date each time, not from the previous result, or the series would stay on the 29th after
    // February. The interval plays no part: 0 below moves on by a month as well.
    EXPECT_EQ(datas(VencimentosParcelas(TModoVencimento::DiaFixo, D(31, 1), 4, 30)),
              "29/02/2024 31/03/2024 30/04/2024 31/05/2024 ");
    EXPECT_EQ(datas(VencimentosParcelas(TModoVencimento::DiaFixo, D(31, 1, 2023), 1, 0)), "28/02/2023 ");
    // This mode repeats the start date and ignores the interval.
    EXPECT_EQ(datas(VencimentosParcelas(TModoVencimento::DataFixa, D(10, 1), 3, 30)), "10/01/2024 10/01/2024 10/01/2024 ");
}

// The name is split at the last dot. Before it, blanks, dots, colons and slashes become
// underscores; after it, slashes are dropped. "../../etc/passwd" splits into "../." and
// "/etc/passwd", which give "____" and "etcpasswd", so no separator is left to climb with.
TEST(NomesArquivoENumero, CleanedNamesNeverLeaveTheFolder) {
    struct Caso {
        const char* nome;
        const char* limpo;
    } casos[] = {
        {"relatorio final.parte.pdf", "relatorio_final_parte.pdf"},
        {"a.pdf.pdf", "a.pdf"},
        {"sem extensao", "sem_extensao"},
        {"../../etc/passwd", "____.etcpasswd"},
        {"x.p/../d", "x_p__.d"},
        {"C:\\temp\\nota.xml", "C__temp_nota.xml"},
        {"ação.txt", "ação.txt"},
    };
    for (const auto& c : casos) EXPECT_EQ(LimpaNomeArquivo(c.nome), c.limpo) << c.nome;
    EXPECT_EQ(ExtensaoArquivo("Nota.PDF"), "pdf");
    EXPECT_EQ(ExtensaoArquivo("sem"), "");

    // Accented vowels lose their accent while ç, Ç and Ñ stay. Signs such as º, $ and ~ turn into
    // a dot instead of vanishing, so the characters round them do not run together.
    EXPECT_EQ(LimpaNumeroTitulo("Nº 12/ação"), "N. 12/açao");
    EXPECT_EQ(LimpaNumeroTitulo("12$3"), "12.3");
    EXPECT_EQ(LimpaNumeroTitulo("ÑÇ-Éü~"), "ÑÇ-Eu.");
}

TEST(Rateio, TheDistributionMustMatchToTheCent) {
    EXPECT_FALSE(RateioConfere(1000, 600 + 399.99));
    EXPECT_TRUE(RateioConfere(1000, 600 + 400));
    // In binary 0.1 + 0.2 is slightly more than 0.3, so a plain == would refuse a correct
    // distribution; yet one cent short, as in 999.99 against 1000, must fail.
    EXPECT_TRUE(RateioConfere(0.3, 0.1 + 0.2));
    EXPECT_FALSE(RateioConfere(1000, 0));
}

}  // namespace

namespace {

// Both rule functions return a refusal with its message and may also change the line they are
// given. The table checks the messages, the statements after it the changes.
TEST(RegrasModalidade, PostRulesByBankModalityAndDocument) {
    // The starting line passes the document check: for 529982247 the check digits work out as 2
    // and 5, and the invalid row only turns the last one into 4. Supplier's and paying bank
    // differ, so the row about a transfer within one bank sets both.
    auto linha = [](auto ajusta) {
        TLinhaModalidade l;
        l.BancoModalidade = 341;
        l.Modalidade = "01";
        l.BancoFornecedor = 1;
        l.TipoPessoaFavorecido = "F";
        l.RazaoFavorecido = "Fulano";
        l.CnpjCpfFavorecido = "52998224725";
        ajusta(l);
        return l;
    };
    // The three amounts differ on purpose of the boleto rows: 95 matches the updated value alone
    // and passes, 96 matches none and is refused.
    TContextoModalidade c;
    c.ValidarCnpjCpf = true;
    c.ValorTitulo = 100;
    c.ValorAberto = 90;
    c.ValorAtualizado = 95;
    struct Caso {
        const char* nome;
        TLinhaModalidade l;
        bool porBanco;
        // The whole text is compared, line breaks and trailing blanks included, so rewording a
        // message in the rules means changing it here too.
        const char* mensagem;  // "" passes
    } casos[] = {
        {"valid CPF", linha([](TLinhaModalidade&) {}), true, ""},
        {"invalid CPF", linha([](TLinhaModalidade& l) { l.CnpjCpfFavorecido = "52998224724"; }), true, "CPF do Favorecido inválido !"},
        {"invalid CNPJ", linha([](TLinhaModalidade& l) { l.TipoPessoaFavorecido = "J"; l.CnpjCpfFavorecido = "11222333000180"; }), true,
         "CNPJ do Favorecido inválido !"},
        {"Itaú modality 16 skips the document", linha([](TLinhaModalidade& l) { l.Modalidade = "16"; l.CnpjCpfFavorecido = "1"; }), true, ""},
        {"Itaú modality 30 checks it", linha([](TLinhaModalidade& l) { l.Modalidade = "30"; l.CnpjCpfFavorecido = "1"; }), true,
         "CPF do Favorecido inválido !"},
        {"no favoured party at all", linha([](TLinhaModalidade& l) { l.RazaoFavorecido = " "; l.CnpjCpfFavorecido = ""; }), true, ""},
        {"Bradesco Pix CPF key of 12", linha([](TLinhaModalidade& l) {
             // Twelve characters fit neither a CPF (11) nor a CNPJ (14). The next row differs only
             // in its key, 13 characters with the blanks and 11 without, so the length must be
             // taken after trimming.
             l.BancoModalidade = 237; l.Modalidade = "45"; l.TipoChave = "03"; l.ChavePix = "123456789012"; l.TipoConta = "1"; l.FinalidadeDoc = "1";
         }), true, "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."},
        {"Bradesco Pix CPF key of 11 after trimming", linha([](TLinhaModalidade& l) {
             l.BancoModalidade = 237; l.Modalidade = "45"; l.TipoChave = "03"; l.ChavePix = " 52998224725 "; l.TipoConta = "1"; l.FinalidadeDoc = "1";
         }), true, ""},
        {"Pix e-mail without @", linha([](TLinhaModalidade& l) { l.Modalidade = "45"; l.TipoChave = "02"; l.ChavePix = "x.com"; }), true,
         "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."},
        {"Pix type without key", linha([](TLinhaModalidade& l) { l.Modalidade = "45"; l.TipoChave = "04"; }), true,
         "O tipo de chave está marcado, necessário informar a chave pix."},
        {"QR code without service type", linha([](TLinhaModalidade& l) { l.Modalidade = "47"; l.PixQrCode = "000201"; }), true,
         "Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!"},
        {"boleto value equal to the updated value", linha([](TLinhaModalidade& l) { l.ValorDocumento = 95; }), false, ""},
        {"boleto value of none of the amounts", linha([](TLinhaModalidade& l) { l.ValorDocumento = 96; }), false,
         "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!"},
        {"no paying bank", linha([](TLinhaModalidade& l) { l.BancoModalidadeNulo = true; l.BancoModalidade = 0; }), false,
         "É necessário informar o Banco! "},
        {"HSBC TED between the same bank", linha([](TLinhaModalidade& l) { l.BancoModalidade = 399; l.BancoFornecedor = 399; l.Modalidade = "03"; }),
         false, "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"},
        {"Bradesco credit with punctuated account", linha([](TLinhaModalidade& l) { l.BancoFornecedor = 237; l.Modalidade = "31"; l.ContaFornecedor = "12-3"; }),
         false, "Atenção! A Conta Corrente informada(12-3) possui caracteres especiais. Verifique o cadastro de Entidades!"},
        {"Sicoob boleto without bar code", linha([](TLinhaModalidade& l) { l.BancoModalidade = 756; l.Modalidade = "11"; }), false,
         "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique."},
    };
    // Not const, because the rule functions write into the line they check.
    for (auto& caso : casos) {
        TRecusaModalidade r = caso.porBanco ? RegrasModalidadePorBanco(caso.l, c) : RegrasModalidade(caso.l, c);
        EXPECT_EQ(r.Recusa ? r.Mensagem : "", caso.mensagem) << caso.nome;
    }
    // What the rules adjust: account kinds in two digits, Santander drops a bar code, Sicoob the tax fields.
    TLinhaModalidade l = linha([](TLinhaModalidade& l) {
        l.BancoModalidade = 237; l.Modalidade = "45"; l.TipoChave = "01"; l.ChavePix = "x"; l.TipoConta = "2"; l.FinalidadeDoc = "1";
    });
    EXPECT_FALSE(RegrasModalidadePorBanco(l, c).Recusa);
    EXPECT_EQ(l.TipoConta, "02");
    // This line and the next one for bank 33 differ in the modality alone: under "01", from the
    // starting line, the bar code is emptied, under "11" it stays.
    l = linha([](TLinhaModalidade& l) { l.BancoModalidade = 33; l.CodigoBarraBoleto = "123"; });
    RegrasModalidade(l, c);
    EXPECT_EQ(l.CodigoBarraBoleto, "");
    l = linha([](TLinhaModalidade& l) { l.BancoModalidade = 33; l.Modalidade = "11"; l.CodigoBarraBoleto = "123"; });
    RegrasModalidade(l, c);
    EXPECT_EQ(l.CodigoBarraBoleto, "123");
    // The missing bank code is filled from the paying bank, so CodigoBanco ends as 756 although
    // the line is simply accepted.
    l = linha([](TLinhaModalidade& l) { l.BancoModalidade = 756; l.Modalidade = "17"; l.CodigoBancoNulo = true; });
    EXPECT_FALSE(RegrasModalidade(l, c).Recusa);
    EXPECT_TRUE(l.LimpaTributoInss);
    EXPECT_EQ(l.CodigoBanco, 756);
    // Switched off last, as the table needs the check on. The document "1", refused under modality
    // 30 above, now passes.
    c.ValidarCnpjCpf = false;
    l = linha([](TLinhaModalidade& l) { l.CnpjCpfFavorecido = "1"; });
    EXPECT_FALSE(RegrasModalidadePorBanco(l, c).Recusa);
}

}  // namespace
