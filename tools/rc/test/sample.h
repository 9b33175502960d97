#ifndef SAMPLE_H
#define SAMPLE_H
#define IDS_BASE    1000
#define IDS_TITLE   (IDS_BASE)   // the title
#endif
