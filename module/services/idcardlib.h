#pragma once
// The identity-card reader's library "sdtapi.dll" beside the host program (the
// ".so" of the same stem): four entries with C linkage. Texts in the buffers
// are GBK, as the reader delivers them.
//
//   InitComm(port): 1 when the reader answers on that port (1001..1016 are the
//       USB ports, 1..4 the serial ports).
//   CloseComm(): ends the connection.
//   Authenticate(): 1 when a card lies on the reader.
//   ReadBaseInfos(name, gender, nation, birthday, idNo, address, issuer,
//       beginDate, endDate): reads the card into the nine buffers, each of the
//       size below, and leaves the card's photo as "photo.bmp" in the current
//       folder; 1 when read, else an error code.

// The bytes the library may write into each buffer of ReadBaseInfos.
constexpr int kCardNameSize = 63;
constexpr int kCardGenderSize = 4;
constexpr int kCardNationSize = 11;
constexpr int kCardBirthdaySize = 10;
constexpr int kCardIdNoSize = 20;
constexpr int kCardAddressSize = 72;
constexpr int kCardIssuerSize = 32;
constexpr int kCardBeginDateSize = 10;
constexpr int kCardEndDateSize = 10;

extern "C" {
using CardInitCommFn = int (*)(int port);
using CardCloseCommFn = int (*)();
using CardAuthenticateFn = int (*)();
using CardReadBaseInfosFn = int (*)(char* name, char* gender, char* nation, char* birthday, char* idNo,
                                    char* address, char* issuer, char* beginDate, char* endDate);
}
