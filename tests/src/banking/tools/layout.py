# Independent reference of the five bank texts of a printed boleto (agency/payee code,
# our-number, portfolio, species, own use); prints the rows of the layout table of
# boleto_bancos_test.cpp. The caller's defaults are "a" to "e".
from ref import *
def A(s,w): s=str(s).strip().upper(); return s[:w].ljust(w,' ')
def B(s,w): s=str(s).strip().upper(); return s[-w:].rjust(w,' ')
YY='25'
ESP104={'edApoliceSeguro':'AP','edCheque':'CH','edDuplicataMercantil':'DM','edDuplicataMercantialIndicacao':'DMI',
        'edDuplicataRural':'DR','edDuplicataServico':'DS','edDuplicataServicoIndicacao':'DSI','edFatura':'FAT',
        'edLetraCambio':'LC','edMensalidadeEscolar':'ME','edNotaCreditoComercial':'NCC','edNotaCreditoExportacao':'NCE',
        'edNotaCreditoIndustrial':'NCI','edNotaCreditoRural':'NCR','edNotaDebito':'ND','edNotaPromissoria':'NP',
        'edNotaPromissoriaRural':'NPR','edNotaSeguro':'NS','edParcelaConsorcio':'PC','edRecibo':'RC',
        'edTriplicataMercantil':'TM','edTriplicataServico':'TS'}
ESP347={'edDuplicataMercantil':'01','edDuplicataMercantialIndicacao':'01','edDuplicataServico':'08',
        'edDuplicataServicoIndicacao':'08','edNotaSeguro':'03','edRecibo':'05'}
def layout(code,t):
    ag,dag,ced,dced,nn,cart,conta,dconta=N(t['ag'],4),t['dag'],t['ced'],t['dced'],t['nn'],t['cart'],t['conta'],t['dconta']
    uso=t['uso']; usoT=uso.strip()
    w7=max(7,len(ced))
    d=bank(code,t)[0]
    r=dict(a='a',b='b',c='c',d='d',e='e')
    u7=lambda: N(uso,7) if usoT else r['e']
    if code=='001':
        nnt=N(nn,17 if len(t['conv'])==7 else 11)
        r.update(a=ag+'-'+dag+'/'+N(ced,8)+'-'+dced,b=nnt+('-'+d if t['imprdig']==1 else ''),c=N(cart,2),d='DM',e=usoT)
    elif code=='004': r.update(a=ag+'-'+dag+'/'+N(ced,7)+'-'+dced,b=N(nn,7)+'-'+d,c=N(cart,2),d='DM',e=usoT)
    elif code=='021': r.update(a=ag+'/'+N(ced,11)+'-'+dced,b=N(nn,8)+'-'+d,c=N(cart,2),d='DM',e=usoT)
    elif code=='033':
        r.update(a=ag+'/'+N(ced,9 if len(ced)>7 else 7),b=N(nn,12 if len(nn)>7 else 7)+'-'+d,c=N(cart,3),d='DM',e=usoT)
    elif code=='094': r.update(a=ag+'-'+dag+'/'+N(ced,w7)+'-'+dced,b=N(nn[:10],10)+'-'+d,c=N(cart,2),d='DM',e=u7())
    elif code=='104':
        r.update(a=ag+'/'+(N(ced,7) if t['ced7'] else N(ced,6))+'-'+dced,b=N(nn,17)+'-'+d,c=A(cart,2),
                 d=ESP104.get(t['especie'],''),e=usoT)
    elif code in('133','274','457'):
        r.update(a=ag+'-'+dag+'/'+N(ced,w7)+'-'+dced,b=N(cart,2)+'/'+N(nn,11)+'-'+d,c=N(cart,2),d='DM',e=uso)
    elif code in('212','246'):
        r.update(a=N(t['ag'],5)+'/'+N(ced,8)+dced,b=ag+N(dag,1)+'/'+N(cart,3)+'/'+N(nn,10)+'-'+d,c=N(cart,3),d='DM',e=usoT)
    elif code=='224': r.update(a=ag+'/'+N(ced,9)+dced,b=ag+'/'+N(cart,3)+'/'+N(nn,10)+'-'+d,c=N(cart,3),d='DM',e=uso)
    elif code=='237':
        r.update(a=ag+'-'+dag+'/'+N(ced,w7)+'-'+dced,d='DM')
        if t['corr']=='' and t['regra']==1:
            r.update(b=N(cart,3)+'/'+N(nn[:4],4)+'/'+N(nn,7)+'-'+d,c=N(cart,3),e=u7())
        elif t['corr']=='422':
            r.update(b=N(cart,2)+'/'+YY+N(nn,8)+str(m11s(nn))+'-'+d,c=N(cart,2),e=usoT or 'CIP130')
        else: r.update(b=N(cart,2)+'/'+N(nn,11)+'-'+d,c=N(cart,2),e=uso)
    elif code=='275': r.update(a=ag+'/'+N(conta,7)+'-'+dconta,b=N(nn,15)+'-'+d,c=N(cart,1),d='',e=usoT)
    elif code=='329': r.update(a=ag+'/'+N(ced,w7)+'-'+dced,b=N(nn[:11],11)+'-'+d,c=N(cart,3),d='DM',e=u7())
    elif code=='336':
        r.update(a=ag+'-'+dag+'/'+N(ced,w7)+'-'+dced,b=N(cart,3)+N(nn,10)+d,c=N(cart,3),d='DM',e=uso)
    elif code=='341': r.update(a=ag+'/'+N(ced,5)+'-'+dced,b=N(cart,3)+'/'+N(nn,8)+'-'+d,c=N(cart,3),d='DM',e=usoT)
    elif code=='347':
        r.update(a=ag+'.'+N(ced,7)+'.'+str(m10(N(nn,13)+ag+N(ced,7))),b=N(nn,13),c=A(cart,2),
                 d=ESP347.get(t['especie'],''),e=usoT)
    elif code=='356':
        r.update(a=ag+'/'+N(conta,7)+'-'+str(m10(N(nn,7)+ag+N(conta,7))),b=N(nn,7),c=N(cart,2),d='DM',e=usoT)
    elif code=='399':
        r.update(d='')
        if t['cobreg']==1:
            acc=N(conta,6)+'-'+dconta if (t['corr']=='637' and len(dconta)==1) else N(conta,5)+'-'+N(dconta,2)
            r.update(a=ag+'/'+acc,b=N(nn,10)+'-'+d,e=usoT)
    elif code=='409':
        r.update(a=B(t['ag'],4)+'-'+N(dag,1)+'/'+N(ced,6)+'-'+N(dced,1),b='1/'+N(nn,10)+d+'/'+str(m11('1'+N(nn,10)+d,9)),
                 c=A(cart,3),d='DM',e=usoT)
    elif code=='422': r.update(a=N(t['ag'],5)+'/'+N(ced,8)+'-'+N(dced,1),b=N(nn,8)+'-'+d,c=N(cart,2),d='DM',e=usoT)
    elif code=='453':
        r.update(a=ag+' '+N(t['tipoconta'],2)+'.'+N(conta,7)+'-'+dconta,b=N(nn,7)+'-'+d,c='CV',d='DM',e=N(uso,10))
    elif code=='479': r.update(a=t['ag']+'/'+ced,b=B(nn,14)+'-'+d,c=A(cart,3),d='DM',e=usoT)
    elif code=='594': r.update(a=ag+'/'+N(ced,w7)+'-'+dced,b=N(nn[:11],11)+'-'+d,c=N(cart,3),d='DM',e=u7())
    elif code=='604':
        r.update(a=ag+N(dag,1)+'/'+N(ced,8)+N(dced,1),b=ag+N(dag,1)+'/'+N(cart,3)+'/'+N(nn,10)+'-'+d,c=N(cart,3),d='DM',e=usoT)
    elif code=='643': r.update(a=ag+'/'+N(ced,7),b=ag+'/'+N(cart,3)+'/'+N(nn,10)+d,c=N(cart,3),d='DM',e=uso)
    elif code=='653': r.update(a=ag+'/'+N(ced,9)+'-'+dced,b=N(nn,8),c=N(cart,3),d='DM',e=usoT)
    elif code=='707':
        r.update(a=ag+'-'+dag+'/'+N(ced,7)+'-'+dced,b=ag+dag+'/'+N(cart,3)+'/'+N(nn,10)+'-'+d,c=N(cart,3),d='DM',e=uso)
    elif code=='745':
        r.update(a=ag+'/'+N(t['conv'].strip(),9),b=N(nn,10)+'-'+d,e=usoT)
        if t['especie']=='edDuplicataMercantil': r.update(d='DM')
        elif t['especie']=='edDuplicataMercantialIndicacao': r.update(d='DMI')
    elif code=='748':
        r.update(a=ag+'.'+t['posto']+'.'+N(ced,5),b=N(nn[:2],2)+'/'+N(nn[2:8],6)+'-'+d,c=N(cart,3),d='DM',e=u7())
    elif code=='756':
        r.update(a=ag+'/'+N(rz(ced),6)+dced,b=N(nn,7)+('-'+d if t['imprdig']==1 else ''),c=N(cart,1),d='DM',e=usoT)
    else: raise Exception(code)
    return r
EXTRA=dict(uso='',imprdig=0,regra=0,especie='edRecibo',tipoconta='')
M={'uso':'t.Cedente.ContaBancaria.UsoBanco = "{}";','imprdig':'t.Cedente.ContaBancaria.ImprimirDigitoBoleto = {};',
   'regra':'t.Cedente.ContaBancaria.NossoNumeroRegraPadrao = {};','especie':'t.EspecieDocumento = {};',
   'tipoconta':'t.Cedente.ContaBancaria.TipoConta = "{}";','corr':'t.Cedente.ContaBancaria.BancoCorrespondente = "{}";',
   'conv':'t.Cedente.CodigoConvenio = "{}";','nn':'t.NossoNumero = "{}";','ced':'t.Cedente.CodigoCedente = "{}";',
   'ced7':'t.Cedente.Cedente7posicoes = {};','cobreg':'t.CobrancaRegistrada = {};'}
cases=[]
def case(code,**ov): cases.append((code,ov))
for c in ['004','021','033','094','133','212','224','246','274','275','329','336','347','356','422','457','594',
          '604','643','653','707','748','756']: case(c)
case('033',nn='123456789012',ced='123456789')
case('094',uso='12',ced='123456789')
case('133',uso=' X ')
case('237',regra=1,uso='99')
case('237',uso=' X ')
case('329',uso='77')
case('347',especie='edDuplicataServicoIndicacao')
case('347',especie='edCheque')
case('399')
case('399',corr='637')
case('453',tipoconta='4',uso='55')
case('748',ced='',uso='3')
case('756',imprdig=1,ced='0007654321')
case('104',ced7=True,especie='edCheque')
out=[]
for code,ov in cases:
    t=dict(BASE); t.update(EXTRA); t.update(ov)
    r=layout(code,t)
    sets=' '.join(M[k].format(str(v).lower() if isinstance(v,bool) else v) for k,v in ov.items())
    lam='[](TBoletoTitulo&) {}' if not sets else '[](TBoletoTitulo& t) { '+sets+' }'
    out.append(f'      {{"{code}", {lam}, "{r["a"]}", "{r["b"]}", "{r["c"]}", "{r["d"]}", "{r["e"]}"}},')
print('\n'.join(out))
