#include "runtime/posix/io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace rt {

std::string reason(int err) {
  switch (err) {
    case ENOENT: return "ファイルがありません";
    case EACCES: return "アクセスが許可されていません";
    case EPERM: return "その操作は許可されていません";
    case EISDIR: return "フォルダです";
    case ENOTDIR: return "途中にフォルダでないものがあるパスです";
    case ELOOP: return "シンボリックリンクをたどる回数が多すぎます";
    case ENAMETOOLONG: return "ファイル名が長すぎます";
    case EIO: return "入出力エラーです";
    case ENOSPC: return "ディスクに空きがありません";
    case EDQUOT: return "ディスクの割り当てを超えています";
    case EFBIG: return "ファイルが大きすぎます";
    case EOVERFLOW: return "大きすぎて扱えないファイルです";
    case EROFS: return "書き込みのできない場所です";
    case EMFILE: return "開いているファイルが多すぎます";
    case ENFILE: return "システム全体で開いているファイルが多すぎます";
    case ETXTBSY: return "実行中のプログラムのファイルです";
    case EBUSY: return "使用中です";
    case EXDEV: return "別のファイルシステムへは移せません";
    case EMLINK: return "リンクの数が多すぎます";
    case ENXIO: return "装置またはアドレスがありません";
    case ENODEV: return "装置がありません";
    case EAGAIN: return "いまは使えません (しばらくしてから試してください)";
    case EINVAL: return "このファイルには使えない操作です";
    case EOPNOTSUPP: return "このファイルシステムでは使えない操作です";
    case EEXIST: return "同じ名前のものがすでにあります";
    case ENOTEMPTY: return "空でないフォルダです";
    case EINTR: return "割り込みで中断されました";
    case ENOMEM: return "メモリが足りません";
    case EPIPE: return "読み手のいないパイプです";
    case ESTALE: return "ネットワーク上のファイルが無効になりました";
    case EREMOTEIO: return "ネットワークの先で入出力エラーが起きました";
    case ENOMEDIUM: return "媒体が入っていません";
    case ENOLCK: return "ロックが使えません";
    case EBADF: return "閉じられています";
    case EFAULT: return "不正なアドレスです";
    case ECANCELED: return "操作が取り消されました";
    default: return "エラー番号 " + std::to_string(err) + " のエラーです";
  }
}

void Fd::reset() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

int write_all(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};  // a descriptor left non-blocking by another program
      ::poll(&ready, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      return n == 0 ? EIO : errno;
    }
  }
  return 0;
}

}  // namespace rt
