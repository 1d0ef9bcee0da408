# The cases of the bank vector table: the base title and the branches worth a row.
from ref import *
rows=[]
def row(code,label,**ov):
    t=dict(BASE); t.update(ov); rows.append((code,label,ov,t))
codes=['001','004','021','033','094','104','133','212','224','237','246','274','275','329','336','341','347','356','399','409','422','453','457','479','594','604','643','653','707','745','748','756']
for c in codes: row(c,'base')
row('001','convenio de 7 posicoes',conv='1234567')
row('033','nosso numero longo',nn='123456789012')
row('104','cedente de 7 posicoes',ced7=True)
row('237','correspondente 320',corr='320',agcorr='45')
row('237','correspondente 422',corr='422')
row('237','correspondente 229',corr='229')
row('336','impressao 1',tipoimpr=1)
row('399','correspondente 637',corr='637')
row('399','nao registrada',cobreg=0)
row('748','nao registrada sem cedente',cobreg=0,ced='')
row('756','cedente com zeros',ced='0007654321')
