#pragma once

#include <QString>

class TClientDataSet;
class TField;
class TParams;

// The places for rules of single parameters, called by the parameters screen with the current
// parameter's name and relation. None has a rule yet: each leaves its flags as they came.
void ParamCallFunction(const QString& ParameterName, const QString& RelationName,
                       TClientDataSet& DataSet, TField* Field);
void ParamBeforeInsert(const QString& ParameterName, const QString& RelationName, bool& Allow,
                       TClientDataSet& DataSet);
void ParamBeforeEdit(const QString& ParameterName, const QString& RelationName, bool& Allow,
                     TClientDataSet& DataSet);
void ParamBeforeDelete(const QString& ParameterName, const QString& RelationName, bool& Allow,
                       bool& Confirm, TClientDataSet& DataSet);
void ParamNewRecord(const QString& ParameterName, const QString& RelationName,
                    TClientDataSet& DataSet);
void ParamBeforeOpen(const QString& ParameterName, const QString& RelationName, TParams& Params);
void ParamCalcFields(const QString& ParameterName, const QString& RelationName,
                     TClientDataSet& DataSet);
void ParamBeforePost(const QString& ParameterName, const QString& RelationName,
                     TClientDataSet& DataSet);
void ParamFilterRecord(const QString& ParameterName, const QString& RelationName,
                       TClientDataSet& DataSet, bool& Accept);
