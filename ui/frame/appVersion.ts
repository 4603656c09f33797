// The application's version, written once by the build into every page.
export function appVersion(doc: Document = document): string {
  return doc.querySelector<HTMLMetaElement>('meta[name="vorlith-version"]')?.content ?? 'development';
}
