// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>

// The Debian binary package's file format, written without dpkg-deb so that making a package
// needs neither root (every entry is root's) nor a tree of files on disk nor another program:
// an ar archive of debian-binary, control.tar.gz and data.tar.gz.
struct ArchiveFile {
    QByteArray path; // relative, "usr/bin/book"; the folders above it are made in the archive
    QByteArray bytes;
    int mode = 0644;
};

// A gzip-compressed POSIX tar archive of `files` in their order, under "./" as dpkg-deb names
// them ("./usr/bin/book"), each folder above a file entered once before its first file, every
// entry root's and of the time `mtime`.
QByteArray gzipTar(const QList<ArchiveFile> &files, qint64 mtime);

// The .deb itself: the format's version, the control archive and the data archive.
QByteArray debArchive(const QByteArray &controlTarGz, const QByteArray &dataTarGz, qint64 mtime);

// Bytes compressed by gzip at its best, with no name and no time in the header (`gzip -9n`).
QByteArray gzipped(const QByteArray &bytes);
