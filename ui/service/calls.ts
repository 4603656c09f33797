// Every call the interface makes to the Vorlith service: method, path, body and
// the reply members it relies on. Records are typed only as far as they are read.
import { request } from './request';

export type Json = Record<string, unknown>;

export interface User {
  name: string;
  email: string;
  createdAt?: string;
}

export interface ListReply<T> {
  data: T[];
  meta?: { total?: number };
}

/** Query members are sent only when set. */
function query(params: Record<string, string | number | undefined | null>): string {
  const entries = Object.entries(params).filter((e): e is [string, string | number] => e[1] !== undefined && e[1] !== null && e[1] !== '');
  if (entries.length === 0) return '';
  return '?' + entries.map(([k, v]) => `${encodeURIComponent(k)}=${encodeURIComponent(String(v))}`).join('&');
}

const segment = (value: string | number): string => encodeURIComponent(String(value));

export const auth = {
  me: () => request<{ user?: User | null }>('/api/auth/me'),
  login: (body: { email: string; password: string; rememberMe: boolean }) =>
    request<{ token?: string }>('/api/auth/login', { method: 'POST', body }),
  logout: () => request<null>('/api/auth/logout', { method: 'POST' }),
  register: (body: { name: string; email: string; password: string }) => request<Json | null>('/api/auth/register', { method: 'POST', body }),
  resendVerification: (body: { email: string }) => request<null>('/api/auth/resend-verification', { method: 'POST', body }),
  verifyEmail: (token: string) => request<{ success?: boolean; code?: string }>(`/api/auth/verify-email${query({ token })}`),
  forgotPassword: (body: { email: string }) => request<null>('/api/auth/forgot-password', { method: 'POST', body }),
  resetPassword: (body: { token: string; password: string }) => request<null>('/api/auth/reset-password', { method: 'POST', body }),
};

export const account = {
  details: () => request<{ user?: User }>('/api/account/details'),
  updateProfile: (body: { name: string }) => request<{ user?: { name?: string } }>('/api/account/update-profile', { method: 'POST', body }),
  changePassword: (body: { currentPassword: string; newPassword: string }) =>
    request<null>('/api/account/change-password', { method: 'POST', body }),
  /** The current password goes with it: an open session alone cannot delete the account. */
  delete: (body: { password: string }) => request<null>('/api/account/delete', { method: 'DELETE', body }),
};

export const site = {
  /** Neither token nor cookies go with the version check. */
  version: () => request<{ version?: string; downloadUrl?: string }>('/api/version', { anonymous: true, credentials: 'omit' }),
  /** Cookies but no token. */
  trackVisit: (page: string) => request<null>('/api/track-visit', { method: 'POST', body: { page }, anonymous: true }),
  /**
   * The messages the service inside the application would have mailed to the
   * address (there is no mail server on a writer's machine). A standalone
   * service does not answer it.
   */
  localMail: (email: string) =>
    request<{ messages?: { kind?: string; subject?: string; link?: string }[] }>(`/api/local-mail${query({ email })}`),
};

export interface TechniqueQuery {
  search?: string;
  page?: number;
  limit?: number;
  categoryId?: number | string;
  minSuspense?: number;
  minEmpathy?: number;
  minLogic?: number;
  cognitiveLoad?: string;
  pacingDelta?: string;
}

export const techniques = {
  search: (q: TechniqueQuery = {}) => request<ListReply<Json>>(`/api/techniques${query({ ...q })}`),
  byId: (id: number) => request<{ data?: Json }>(`/api/techniques/${segment(id)}`),
  /** The ids go joined by commas, as the service expects. */
  byIds: (ids: readonly number[]) => request<{ data?: Json[] }>(`/api/techniques/batch?ids=${ids.map((id) => segment(id)).join(',')}`),
  ids: () => request<{ techniques?: { id: number; storyStage: string }[] }>('/api/techniques/ids'),
  graph: () => request<Json>('/api/techniques/graph'),
  archiveMeta: () => request<{ data?: Json }>('/api/archive/meta'),
};

export interface PsychQuery {
  search?: string;
  area?: string;
  lens?: string;
  level?: string;
  page?: number;
  limit?: number;
}

export const psychCards = {
  search: (q: PsychQuery = {}) => request<ListReply<Json>>(`/api/psych-cards/search${query({ ...q })}`),
  area: (slug: string) => request<{ data?: Json }>(`/api/psych-cards/${segment(slug)}`),
  byIds: (ids: readonly number[]) => request<{ data?: Json[] }>('/api/psych-cards/by-ids', { method: 'POST', body: { ids } }),
};

export type Gender = string;

export const reference = {
  stages: () => request<{ data?: { stage: string; count: number }[] }>('/api/vorlith'),
  stage: (slug: string) => request<{ data?: Json }>(`/api/vorlith/${segment(slug)}`),
  clinic: () => request<{ data?: Json[] }>('/api/clinic'),
  prescription: (slug: string) => request<{ data?: Json }>(`/api/clinic/${segment(slug)}`),
  nameLetters: (gender: Gender) => request<{ counts?: Record<string, number> }>(`/api/names/letters${query({ gender })}`),
  nameThemes: (gender: Gender) => request<{ themes?: Json[] }>(`/api/names/themes${query({ gender })}`),
  themeNames: (slug: string) => request<{ names?: Json[] }>(`/api/names/theme/${segment(slug)}`),
  namesByLetter: (gender: Gender, letter: string) => request<{ names?: Json[] }>(`/api/names/az${query({ gender, letter })}`),
  nameSearch: (q: string, gender: Gender) => request<{ names?: Json[] }>(`/api/names/search${query({ q, gender })}`),
  helpIndex: () => request<Json[]>('/api/help'),
  helpArticle: (id: string) => request<{ html?: string }>(`/api/help/${segment(id)}`),
};
