-- The integration catalogue of outside services and the log of their calls. The host's integration
-- console keeps the catalogue; the plug-ins read it, cache tokens in TOKEN and write the log.
-- SENHA and TOKEN stay in the clear: the console shows and edits them.
-- One statement per ';' at the end of a line.

-- ================================================================= TARVO_MAT

-- One outside API: base address (scheme, host, common path), operator code and login.
CREATE TABLE TARVO_MAT.INTEGRACAO_API (
    ID_INTEGRACAO_API   NUMBER(10) PRIMARY KEY,
    NOME                VARCHAR2(100) NOT NULL,
    DOMINIO             VARCHAR2(100),
    USUARIO             VARCHAR2(200),
    SENHA               VARCHAR2(200),
    TOKEN               VARCHAR2(4000),
    URL                 VARCHAR2(500)
);

-- One operation of an API. STORED_PROCEDURE: the path after URL, with placeholders (":id_pedido")
-- or ending where a query string follows. PONTEIRO_INTEGRACAO: "dd/mm/yyyy hh:mm:ss" of the last
-- successful log row of the resource.
CREATE TABLE TARVO_MAT.INTEGRACAO_RECURSO (
    ID_INTEGRACAO_RECURSO   NUMBER(10) PRIMARY KEY,
    ID_INTEGRACAO_API       NUMBER(10) NOT NULL,
    NOME_RECURSO            VARCHAR2(100) NOT NULL,
    STORED_PROCEDURE        VARCHAR2(500),
    PONTEIRO_INTEGRACAO     VARCHAR2(19),
    FREQUENCIA              NUMBER(10),
    CONSTRAINT FK_INTEGRACAO_RECURSO_API FOREIGN KEY (ID_INTEGRACAO_API) REFERENCES TARVO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API)
);

CREATE INDEX TARVO_MAT.IX_INTEGRACAO_RECURSO_API ON TARVO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_API);

-- One call. TIMESTAMP_LOG as PONTEIRO_INTEGRACAO. RESOLVE_INTEGRACAO 1: open for the console.
CREATE TABLE TARVO_MAT.INTEGRACAO_LOG (
    ID_INTEGRACAO_LOG       NUMBER(12) PRIMARY KEY,
    ID_INTEGRACAO_RECURSO   NUMBER(10) NOT NULL,
    TIMESTAMP_LOG           VARCHAR2(19),
    IDENTIFICADOR           VARCHAR2(500),
    CHAVE                   VARCHAR2(100),
    SITUACAO                VARCHAR2(100),
    JSON_ENVIO              CLOB,
    JSON_RETORNO            CLOB,
    MENSAGEM_RETORNO        CLOB,
    RESOLVE_INTEGRACAO      NUMBER(1)
);

CREATE INDEX TARVO_MAT.IX_INTEGRACAO_LOG_RECURSO ON TARVO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_RECURSO);

CREATE SEQUENCE TARVO_MAT.SQ_INTEGRACAO_LOG START WITH 1 INCREMENT BY 1;
