/*
 * Empty bodies for every parameter hook: each call from the parameters screen changes nothing, so
 * Allow, Confirm and Accept keep the values the caller set, and no dataset, field or parameter is
 * touched.
 */
#include "admin/Parameters_Constants.h"

void ParamCallFunction(const QString&, const QString&, TClientDataSet&, TField*) {}
void ParamBeforeInsert(const QString&, const QString&, bool&, TClientDataSet&) {}
void ParamBeforeEdit(const QString&, const QString&, bool&, TClientDataSet&) {}
void ParamBeforeDelete(const QString&, const QString&, bool&, bool&, TClientDataSet&) {}
void ParamNewRecord(const QString&, const QString&, TClientDataSet&) {}
void ParamBeforeOpen(const QString&, const QString&, TParams&) {}
void ParamCalcFields(const QString&, const QString&, TClientDataSet&) {}
void ParamBeforePost(const QString&, const QString&, TClientDataSet&) {}
void ParamFilterRecord(const QString&, const QString&, TClientDataSet&, bool&) {}
