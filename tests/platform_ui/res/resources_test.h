// Ids of the resource test script.
#define IDS_PLAIN   101
#define IDC_NAME    (1003)
