// Pix BR Codes (EMV merchant-presented layout with CRC16), the receiver's normalisation, keys,
// the log and the PSP link.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <memory>
#include <vector>

#include "src/banking/BoletoTexto.h"
#include "src/banking/PixCDLoc.h"
#include "src/banking/UQrCode.h"
#include "tests/src/banking/BankingFixtures.h"

using namespace banking_test;

namespace {

// The log names a PSP by ClassName() and Name, so this override is what puts "TPSPTeste" into the
// lines the link tests expect.
class PSPTeste : public TPixCDPSP {
 public:
  const char* ClassName() const override { return "TPSPTeste"; }
};

}  // namespace

TEST(Pix, CentralBankExampleAndItsCrc) {
  const std::string exemplo =
      "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR5913Fulano de "
      "Tal6008BRASILIA62070503***63041D3D";
  // The checksum covers the code up to and including its own tag and length, "6304"; only the last
  // four characters, the CRC itself, are cut off before it is computed.
  EXPECT_EQ(CRC16PixHex(exemplo.substr(0, exemplo.size() - 4)), "1D3D");
  EXPECT_EQ(CRC16PixHex("123456789"), "29B1");  // CRC-16/CCITT-FALSE check value

  TPixCDLoc pix;
  pix.Recebedor().SetNome("Fulano de Tal");
  pix.Recebedor().SetCidade("BRASILIA");
  // An amount of 0 leaves field 54 out, and an empty txid is carried as "***", hence 62070503***
  // in the example.
  EXPECT_EQ(pix.GerarQRCodeEstatico("123e4567-e12b-12d1-a456-426655440000", 0, "", ""), exemplo);
}

TEST(Pix, StaticAndDynamicLayouts) {
  TPixCDLoc pix;
  pix.Recebedor().SetNome("João Açougue");
  pix.Recebedor().SetCidade("Goiânia");
  // 1.005 has no exact double and is stored slightly below that value, so plain two-place
  // formatting would give 1.00; the code must carry 1.01 ("54041.01"). Lengths nest: the account
  // template's 47 is 18 for the br.gov.bcb.pix entry, 15 for the key and 14 for the description.
  EXPECT_EQ(pix.GerarQRCodeEstatico("12345678909", 1.005, "Boleto 123", "NF123"),
            "00020126470014br.gov.bcb.pix0111123456789090210Boleto 12352040000530398654041.015802BR5912Joao "
            "Acougue6007Goiania62090505NF12363044440");

  pix.Recebedor().SetNome("VELMORRA SUPRIMENTOS");
  pix.Recebedor().SetCidade("SAO PAULO");
  pix.Recebedor().SetCEP("01310-100");
  EXPECT_EQ(pix.GerarQRCodeDinamico("https://pix.exemplo.com.br/qr/v2/9d36b84f-c70b-478f-b95c-12729b90ca25", "TX123",
                                    123.45),
            "00020101021226830014br.gov.bcb.pix2561pix.exemplo.com.br/qr/v2/9d36b84f-c70b-478f-b95c-12729b90ca2552040000"
            "53039865406123.455802BR5920VELMORRA SUPRIMENTOS6009SAO PAULO61080131010062090505TX1236304CD64");
  // With the CEP emptied, field 61 must vanish from the next code.
  pix.Recebedor().SetCEP("");
  std::vector<std::string> log;
  pix.QuandoGravarLog = [&](const std::string& l, bool& tratado) {
    log.push_back(l);
    tratado = true;
  };
  // no amount and no txid: neither is carried
  EXPECT_EQ(pix.GerarQRCodeDinamico("pix.exemplo.com.br/qr/v2/abc", "", 0),
            "00020101021226500014br.gov.bcb.pix2528pix.exemplo.com.br/qr/v2/abc5204000053039865802BR5920VELMORRA "
            "SUPRIMENTOS6009SAO PAULO62070503***63047979");
  // One call writes two entries: the call with its argument, then the resulting code behind three
  // blanks, which is why substr(3) below yields the bare code.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "GerarQRCodeDinamico( pix.exemplo.com.br/qr/v2/abc )");
  EXPECT_EQ(log[1].substr(0, 9), "   000201");

  TQrCodeMatriz m = GerarQrCodeMatriz(log[1].substr(3));
  EXPECT_GE(m.Tamanho, 21);
  EXPECT_TRUE(m.Escuro(0, 0));  // a finder pattern in the corner
  TBoletoImagem img = GerarQrCodeImagem(log[1].substr(3), 2, 4);
  // Modules are 2 pixels wide and a margin of 4 modules lies on both sides; a 21-module symbol
  // would give (21 + 8) * 2 = 58.
  EXPECT_EQ(img.Width, (m.Tamanho + 8) * 2);
}

TEST(Pix, ReceiverNormalisation) {
  TPixRecebedor r;
  r.SetNome("  Açougue e Frigorífico São João Batista Ltda  ");  // 30+ characters
  // Outer blanks and accents go first, then the name is cut at 25 characters, which falls right
  // after "Sao". Cities are cut at 15.
  EXPECT_EQ(r.Nome(), "Acougue e Frigorifico Sao");
  r.SetCidade("São José dos Campos do Sul");
  EXPECT_EQ(r.Cidade(), "Sao Jose dos Ca");
  r.SetNome("Ação\x01Ω");
  // The control character and the omega each become one blank, and these two stay at the end
  // although blanks typed around a name are trimmed.
  EXPECT_EQ(r.Nome(), "Acao  ");
  r.SetCEP("01.310-100");
  EXPECT_EQ(r.CEP(), "01310100");
  r.SetUF(" SP ");
  EXPECT_EQ(r.UF(), "SP");
  EXPECT_THROW(r.SetUF("XX"), EPixException);
  // A refused state leaves the former one in place.
  EXPECT_EQ(r.UF(), "SP");
  // Zero is accepted beside 100 to 9999. The refused codes on the next line must not disturb the
  // last accepted one, 9999.
  for (int ok : {0, 100, 9999}) EXPECT_NO_THROW(r.SetCodCategoriaComerciante(ok));
  for (int ruim : {99, 10000, -1}) EXPECT_EQ(MensagemDe<EPixException>([&] { r.SetCodCategoriaComerciante(ruim); }), "MCC fora da Faixa, 0100-9999");
  EXPECT_EQ(r.CodCategoriaComerciante(), 9999);
  r.Clear();
  EXPECT_EQ(r.Nome() + r.Cidade() + r.UF() + r.CEP(), "");
  EXPECT_EQ(r.CodCategoriaComerciante(), 0);
}

TEST(Pix, KeyKinds) {
  // CPF and CNPJ keys need correct check digits. Eleven equal digits satisfy that arithmetic (54 *
  // 10 mod 11 is 1, as is 65 * 10 mod 11) and are still refused. A mobile number needs eleven
  // digits after +55, an e-mail is trimmed and needs a dot in its domain, and a random key must be
  // hexadecimal throughout.
  struct Caso {
    const char* chave;
    TPixTipoChave tipo;
  } casos[] = {
      {"12345678909", tchCPF},         {"12345678900", tchNenhuma},    {"11111111111", tchNenhuma},
      {"12345678000195", tchCNPJ},     {"12345678000190", tchNenhuma}, {"+5511987654321", tchCelular},
      {"+551198765432", tchNenhuma},   {" fulano@exemplo.com.br ", tchEmail}, {"fulano@@exemplo.com", tchNenhuma},
      {"fulano@exemplo", tchNenhuma},  {"123e4567-e12b-12d1-a456-426655440000", tchAleatoria},
      {"123e4567-e12b-12d1-a456-42665544000g", tchNenhuma}, {"", tchNenhuma},
  };
  for (const Caso& c : casos) EXPECT_EQ(DetectarTipoChavePix(c.chave), c.tipo) << c.chave;
}

TEST(Pix, MissingDataIsRefusedAllAtOnceAndLogged) {
  TPixCDLoc pix;
  std::vector<std::string> log;
  pix.QuandoGravarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  pix.Recebedor().SetCidade("BRASILIA");
  // Complaints are gathered before anything is thrown, so the missing name and the bad key arrive
  // in one message, each ended by CR LF.
  EXPECT_EQ(MensagemDe<EPixException>([&] { pix.GerarQRCodeEstatico("chave ruim", 10, "", ""); }),
            "Nome do Recebedor não informado\r\nChave Pix inválida\r\n");
  // The call is logged even though it fails, with the amount ahead of the key, unlike the
  // parameter order.
  EXPECT_EQ(log.front(), "GerarQRCodeEstatico( 10, chave ruim, ,  )");
  EXPECT_EQ(log.back(), "EPixException: Nome do Recebedor não informado\r\nChave Pix inválida\r\n");
  // The overload with only an amount needs a linked PSP. The receiver's name is still missing
  // here, yet only the PSP is reported, so that check comes first.
  EXPECT_EQ(MensagemDe<EPixException>([&] { pix.GerarQRCodeEstatico(10.5); }), "Componente PSP não atribuido");
  pix.Recebedor().SetNome("Fulano");
  EXPECT_EQ(MensagemDe<EPixException>([&] { pix.GerarQRCodeEstatico("", 0, "", ""); }), "Chave Pix não informada\r\n");
  pix.Recebedor().SetCidade("");
  EXPECT_EQ(MensagemDe<EPixException>([&] { pix.GerarQRCodeDinamico("x/y"); }), "Cidade do Recebedor não informada\r\n");
}

TEST(Pix, PspLinkAndLogFile) {
  std::string arq = TempFile("pix.log");
  // A log left by an earlier run would upset the count of four lines.
  std::remove(arq.c_str());
  vs::clock::Set(EncodeDateTime(2025, 3, 11, 14, 30, 5, 7));
  {
    TPixCDLoc pix;
    pix.ArqLOG = arq;
    // On the heap, so that it can be destroyed halfway, once it is no longer linked; its deletion
    // must then add no line to the log.
    auto* a = new PSPTeste;
    a->Name = "PSP1";
    a->ChavePIX = "12345678909";
    PSPTeste b;
    b.Name = "PSP2";
    pix.SetPSP(a);
    EXPECT_EQ(a->PixCD(), &pix);
    pix.SetPSP(&b);
    EXPECT_EQ(a->PixCD(), nullptr);  // linking a second PSP unlinks the first
    EXPECT_EQ(b.PixCD(), &pix);
    delete a;
    pix.RegistrarLog("nivel dois", 2);  // above NivelLog 1: not written
    pix.NivelLog = 2;
    pix.RegistrarLog("nivel dois de novo", 2);
    // Unlinking by hand logs "Nil" and leaves nothing for the destructor of b to report.
    pix.SetPSP(nullptr);
    EXPECT_EQ(b.PixCD(), nullptr);
  }
  vs::clock::Reset();
  std::vector<std::string> linhas;
  for (const auto& l : vs::banking::SplitTextLines(ReadBytes(arq))) linhas.push_back(l);
  std::remove(arq.c_str());
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[0], "11/03/25 14:30:05:007 - Atribuindo PSP: TPSPTeste, Nome: PSP1");
  // The time stamp takes 21 characters and " - " three more, so the text starts at position 24.
  EXPECT_EQ(linhas[1].substr(24), "Atribuindo PSP: TPSPTeste, Nome: PSP2");
  EXPECT_EQ(linhas[2].substr(24), "nivel dois de novo");
  EXPECT_EQ(linhas[3].substr(24), "Atribuindo PSP: Nil");
}

TEST(Pix, DestroyingEitherSideOfTheLinkClearsTheOther) {
  std::vector<std::string> log;
  auto pix = std::make_unique<TPixCDLoc>();
  pix->QuandoGravarLog = [&](const std::string& l, bool& tratado) {
    log.push_back(l);
    tratado = true;
  };
  {
    PSPTeste psp;
    psp.Name = "PSP1";
    pix->SetPSP(&psp);
  }
  // The PSP died at the end of the block; the component must have dropped its pointer and logged
  // the removal.
  EXPECT_EQ(pix->PSP(), nullptr);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "Removendo PSP: TPSPTeste, Nome: PSP1");
  EXPECT_EQ(MensagemDe<EPixException>([&] { pix->GerarQRCodeEstatico(1); }), "Componente PSP não atribuido");

  PSPTeste outro;
  pix->SetPSP(&outro);
  pix.reset();
  EXPECT_EQ(outro.PixCD(), nullptr);
}

TEST(Pix, AmountsTxidsAndLocationsOutsideTheRulesAreRefused) {
  TPixCDLoc pix;
  pix.Recebedor().SetNome("VELMORRA SUPRIMENTOS");
  pix.Recebedor().SetCidade("SAO PAULO");
  for (double v : {-0.01, std::nan(""), HUGE_VAL}) {
    EXPECT_THAT(Mensagem([&] { pix.GerarQRCodeEstatico("12345678909", v, "", ""); }),
                ::testing::HasSubstr("Valor inválido para o Pix"))
        << v;
    EXPECT_THROW(pix.GerarQRCodeDinamico("pix.exemplo.com.br/qr/v2/abc", "", v), Exception) << v;
  }
  // the amount field holds 13 characters: 9999999999.99 at most
  EXPECT_THAT(Mensagem([&] { pix.GerarQRCodeEstatico("12345678909", 1e13, "", ""); }),
              ::testing::HasSubstr("Valor inválido para o Pix"));
  // With two decimals this takes 14 characters, one too many, while 9999999999.99 takes exactly
  // 13, as the "5413" below shows.
  EXPECT_THAT(Mensagem([&] { pix.GerarQRCodeEstatico("12345678909", 10000000000.0, "", ""); }),
              ::testing::HasSubstr("Valor inválido para o Pix"));
  EXPECT_NE(pix.GerarQRCodeEstatico("12345678909", 9999999999.99, "", "").find("54139999999999.99"), std::string::npos);
  // In turn: a hyphen, 26 characters, accented letters, and asterisks other than exactly three.
  for (const char* t : {"TX-123", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "çá", "**"})
    EXPECT_THAT(Mensagem([&] { pix.GerarQRCodeEstatico("12345678909", 1, "", t); }), ::testing::HasSubstr("TxId inválido"))
        << t;
  for (const char* t : {"***", "A", "ABCDEFGHIJKLMNOPQRSTUVWXY"}) EXPECT_TRUE(TxIdPixValido(t)) << t;
  EXPECT_THAT(Mensagem([&] { pix.GerarQRCodeDinamico("  ", "", 1); }), ::testing::HasSubstr("Location não informada"));
}
