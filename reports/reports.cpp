// The reports library; its families live in the folders beside this file (docs/reports.md).
