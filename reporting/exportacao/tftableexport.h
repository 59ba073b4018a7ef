#pragma once
// TFTableExport ("Exportação de Tabela"): a wizard that exports a business table of the
// database, joined with up to two more tables, filtered and ordered, to a file: fixed-width
// text, ";" text, XML, HTML, a Word document or an Excel workbook.  It builds one select
// from the user's choices, shows its result, and writes that result in the chosen format.
// It reads through the main connection with transactions of its own and never writes to
// the database.

#include "core/ui/formbase.h"
#include "reporting/exportacao/arquivos_exportacao.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace Ui {
class TFTableExport;
}

class QCheckBox;
class QIODevice;
class QComboBox;
class QListWidget;
class QPushButton;
class QTableView;
class QToolButton;

namespace vx {

namespace db {
class Conexao;
class Conjunto;
class DataSet;
class TabelaMemoria;
class Transacao;
}

namespace exportacao {
class ModeloConjunto;
}

class TFTableExport : public FormBase
{
    Q_OBJECT
public:
    // conexao: the database read (null: the main connection).
    explicit TFTableExport(QWidget *pai = nullptr, db::Conexao *conexao = nullptr);
    ~TFTableExport() override;

    enum Pagina { Abertura, Tabelas, Uniao, Filtros, Campos, Ordem, Resultado, Exportar };

    Ui::TFTableExport *ui;
    // Joins, filters and sort keys.
    db::TabelaMemoria *CDSUniao;
    db::TabelaMemoria *CDSFiltro;
    db::TabelaMemoria *CDSOrdem;
    // The result.
    db::DataSet *IBDSTableExport;

    // The select of the result, line by line, from the choices made.
    QStringList sqlResultado() const;
    // The chosen table of a position (0 master, 1 first detail, 2 second detail).
    QString tabela(int posicao) const;

public slots:
    void FormShow();
    // "Avançar" (+1) and "Voltar" (-1).
    void BtnAvancarClick(int passo = 1);
    void NoteBookPageChanged(int pagina);
    void CBoxTableMasterChange();
    void CBoxTableDetail1Change();
    void CBoxTableDetail2Change();
    void SBtnUniaoClick();
    // The filter and sort-key buttons of a table position.
    void SBtnFiltroClick(int posicao);
    void SBtnOrdemClick(int posicao);
    // Any click on a check list.
    void ChLstBoxMasterClick();
    // "Todos" (0), "Nenhum" (1), "Inverte" (2) of a table position.
    void SpBtnTodosClick(int posicao, int modo);
    // The Delete key in the grid of joins (0), filters (1) or sort keys (2).
    void excluiEntrada(int grade);
    void SBtnTXT1Click();
    void SBtnTXT2Click();
    void SBtnDOCClick();
    void SBtnXLSClick();
    void SBtnXMLClick();
    void SBtnHTMClick();

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void guardaControles();
    void criaListas();
    void criaGrades();
    void ligaControles();
    void reinicia();
    void esvaziaListas(bool unioes, bool filtros, bool ordens);
    void limpaChecagens(int aPartirDe);
    void carregaUniao();
    void carregaOrdem();
    void abreResultado();
    bool uniaoCompleta() const;
    bool algumMarcado(int posicao) const;
    QStringList marcados(int posicao) const;
    void vaiParaPagina(int pagina);
    // Writes the result with the format's extension; true when written (and told).  The
    // user may stop the writing: no file is made then, and he is told so.
    bool exporta(const QString &extensao, const std::function<bool(const QString &, QString *)> &grava);
    // The result as the file is written from it: read again from its first row, forward
    // only, in the grid's transaction, with a bar of the records written whose "&Cancelar"
    // makes *avanco stop the writer.
    db::Conjunto &leituraDoArquivo(exportacao::Avanco *avanco);
    void fechaBarraArquivo();
    // A writer to a device, or of a package to a file, writing the result so read.
    std::function<bool(const QString &, QString *)>
    gravaResultado(std::function<bool(db::Conjunto &, QIODevice &, const exportacao::Avanco &)> escreve);
    std::function<bool(const QString &, QString *)>
    gravaPacoteResultado(std::function<bool(db::Conjunto &, const QString &, QString *, const exportacao::Avanco &)> grava);

    // Rows the grid reads at a time, and the file's reading.
    static constexpr int LinhasDaGrade = 100;
    static constexpr int LinhasPorLeituraArquivo = 1000;

    db::Conexao *m_conexao;
    db::Transacao *m_trResultado;
    exportacao::ModeloConjunto *m_modeloResultado;
    QComboBox *m_cboxTabela[3];
    QComboBox *m_cboxUniao[3];
    QComboBox *m_cboxFiltro[3];
    QComboBox *m_cboxOrdem[3];
    QToolButton *m_sbtnFiltro[3];
    QToolButton *m_sbtnOrdem[3];
    QCheckBox *m_chOrdem[3];
    QListWidget *m_chLst[3];
    // "Todos", "Nenhum" and "Inverte" under each check list.
    QPushButton *m_btnLista[3][3];
    QTableView *m_grades[3];
    QStringList m_campos[3];
    bool m_flag[3] = {false, false, false};
    bool m_carregando = false;
    db::DataSet *m_escrita = nullptr;
    QPointer<QWidget> m_barraArquivo;
    bool m_interrompida = false;
};

} // namespace vx
