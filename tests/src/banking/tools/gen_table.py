# Prints the rows of the bank vector table of boleto_bancos_test.cpp.
from rows import *
M={'conv':'t.Cedente.CodigoConvenio = "{}";','nn':'t.NossoNumero = "{}";','ced7':'t.Cedente.Cedente7posicoes = {};',
   'corr':'t.Cedente.ContaBancaria.BancoCorrespondente = "{}";','agcorr':'t.Cedente.ContaBancaria.CodigoAgenciaCorrespondente = "{}";',
   'tipoimpr':'t.TipoImpressaoBoleto = {};','cobreg':'t.CobrancaRegistrada = {};','ced':'t.Cedente.CodigoCedente = "{}";'}
out=[]
for code,label,ov,t in rows:
    d,f,cb=barcode(code,t)
    sets=' '.join(M[k].format(str(v).lower() if isinstance(v,bool) else v) for k,v in ov.items())
    lam='[](TBoletoTitulo&) {}' if not sets else '[](TBoletoTitulo& t) { '+sets+' }'
    out.append(f'    {{"{code}", "{label}", {lam},\n     "{d}", "{f}", "{linha(cb)}"}},')
print('\n'.join(out))
